// Drinks catalogue screens in Chromium against a release service on
// loopback: the Menu page drawn, one keystroke in its search box, the Stock
// page drawn and one keystroke in its search box, for a business with
// 20,000 drinks beside one with 200. Each figure is the median of RUNS tries.
//
//   node bench/backoffice-catalogue/run.mjs        (after `make build`)
//   DRINKS=5000 RUNS=5 node bench/backoffice-catalogue/run.mjs
import {
  median,
  navigateTo,
  newBusiness,
  printComparison,
  seedDrinks,
  signedInPage,
  startBench,
  timeInPage,
} from "../lib/web-bench.mjs";

const bigCatalogue = Number(process.env.DRINKS ?? 20000);
const runs = Number(process.env.RUNS ?? 7);

async function seedBusiness(name, drinks) {
  const { admin, token } = await newBusiness(name);
  await seedDrinks(token, drinks, (i) => i % 30);
  return admin;
}

const typeInto = (box, text) =>
  `const box = document.getElementById('${box}'); box.value = '${text}'; box.dispatchEvent(new Event('input'))`;

async function measure(browser, site, admin) {
  const page = await signedInPage(browser, site, admin);
  await page.locator(".product-card").first().waitFor({ timeout: 120_000 });
  const figures = { menu: [], menuKey: [], stock: [], stockKey: [] };
  for (let run = 0; run < runs; run++) {
    await page.evaluate(navigateTo("pos"));
    figures.menu.push(
      await timeInPage(page, navigateTo("drinks"), "document.querySelector('.menu-card')"),
    );
    figures.menuKey.push(
      await timeInPage(page, typeInto("drinks-search", `drink 1${run}`), "true"),
    );
    const listRead = page.waitForResponse((answer) => answer.url().includes("/drinks"));
    figures.stock.push(
      await timeInPage(
        page,
        navigateTo("inventory"),
        "document.querySelector('.inventory-row[data-drink-id]')",
      ),
    );
    // The page reads the list again after drawing it: let that redraw
    // settle before the keystroke.
    await listRead;
    await page.waitForTimeout(500);
    figures.stockKey.push(
      await timeInPage(page, typeInto("inventory-search", `br00${run}`), "true"),
    );
  }
  await page.close();
  return Object.fromEntries(Object.entries(figures).map(([key, values]) => [key, median(values)]));
}

const { siteUrl, browser, stop } = await startBench();
try {
  console.log(`Seeding: ${bigCatalogue} and 200 drinks`);
  const big = await seedBusiness("big-catalogue", bigCatalogue);
  const small = await seedBusiness("small-catalogue", 200);
  const rows = [
    ["showPage('drinks') to the Menu cards painted", "menu", 500],
    ["one keystroke in the Menu search to the cards updated", "menuKey", 30],
    ["showPage('inventory') to the Stock rows painted", "stock", 500],
    ["one keystroke in the Stock search to the rows updated", "stockKey", 30],
  ];
  const bigFigures = await measure(browser, siteUrl, big);
  const smallFigures = await measure(browser, siteUrl, small);
  printComparison(
    `Median of ${runs} (ms)`,
    [`${bigCatalogue} drinks`, "200 drinks"],
    rows,
    bigFigures,
    smallFigures,
  );
} finally {
  await stop();
}
