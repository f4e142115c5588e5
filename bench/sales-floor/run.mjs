// Sales floor screens in Chromium against a release service on loopback:
// the POS page drawn, one keystroke in its search box, a card click until
// the order shows in the Active Tabs panel, and the Open Tabs page drawn,
// for a business with 20,000 drinks and 300 open tabs beside one with 200
// drinks and the same tabs. Each figure is the median of RUNS tries.
//
//   node bench/sales-floor/run.mjs        (after `make build`)
//   DRINKS=5000 RUNS=5 node bench/sales-floor/run.mjs
import {
  call,
  inParallel,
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
const openTabs = Number(process.env.TABS ?? 300);
const runs = Number(process.env.RUNS ?? 7);

async function seedBusiness(name, drinks) {
  const { admin, token } = await newBusiness(name);
  await seedDrinks(token, drinks, () => 1000);
  await inParallel(openTabs, async (i) => {
    const customer = await call("POST", "/customers", token, { name: `Guest ${i}` });
    await call("POST", `/customers/${customer.id}/open-tab`, token, { customer_id: customer.id });
  });
  return admin;
}

async function measure(browser, site, admin) {
  const page = await signedInPage(browser, site, admin);
  await page.locator(".product-card").first().waitFor({ timeout: 120_000 });
  await page.locator(".tab-item").first().click();
  const figures = { pos: [], keystroke: [], order: [], tabs: [] };
  for (let run = 0; run < runs; run++) {
    figures.tabs.push(
      await timeInPage(page, navigateTo("tabs"), "document.querySelector('.tab-card')"),
    );
    figures.pos.push(
      await timeInPage(page, navigateTo("pos"), "document.querySelector('.product-card')"),
    );
    figures.keystroke.push(
      await timeInPage(
        page,
        `const box = document.getElementById('drink-search'); box.value = 'drink 1${run}'; box.dispatchEvent(new Event('input'))`,
        "true",
      ),
    );
    await page.evaluate(navigateTo("pos"));
    const lines = await page.locator(".tab-item.active .tab-order").count();
    figures.order.push(
      await timeInPage(
        page,
        "document.querySelector('.product-card').click()",
        `document.querySelectorAll('.tab-item.active .tab-order').length > ${lines}`,
      ),
    );
    // Let the drinks list reload that follows the order settle.
    await page.waitForTimeout(1500);
  }
  await page.close();
  return Object.fromEntries(Object.entries(figures).map(([key, values]) => [key, median(values)]));
}

const { siteUrl, browser, stop } = await startBench();
try {
  console.log(`Seeding: ${bigCatalogue} and 200 drinks, ${openTabs} open tabs each`);
  const big = await seedBusiness("big-catalogue", bigCatalogue);
  const small = await seedBusiness("small-catalogue", 200);
  const rows = [
    ["showPage('pos') to the grid painted", "pos", 300],
    ["one keystroke in the search to the grid updated", "keystroke", 30],
    ["a card click to the order in the tab panel", "order", 100],
    ["Open Tabs page with the tabs drawn", "tabs", 200],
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
