// Warehouse screens in Chromium against a release service on loopback: the
// warehouse page drawn and one keystroke in its search box, for a business
// with 5,000 store-room items beside one with 200; and a CSV import through
// the page's import modal of 5,000 rows beside one of 200, each into a
// business of its own. Page figures are the median of RUNS tries; an import
// runs once.
//
//   node bench/warehouse/run.mjs        (after `make build`)
//   ITEMS=10000 RUNS=5 node bench/warehouse/run.mjs
import {
  call,
  median,
  navigateTo,
  newBusiness,
  printComparison,
  signedInPage,
  startBench,
  timeInPage,
} from "../lib/web-bench.mjs";

const bigStore = Number(process.env.ITEMS ?? 5000);
const runs = Number(process.env.RUNS ?? 7);

const CATEGORIES = ["Beer", "Spirits", "Wine", "Mixers", "Snacks"];

// Seeded through the import endpoint, a thousand items a request.
async function seedBusiness(name, items) {
  const { admin, token } = await newBusiness(name);
  const item = (i) => ({
    name: `Item ${String(i).padStart(5, "0")}`,
    category: CATEGORIES[i % CATEGORIES.length],
    unit: "cases",
    current_stock: i % 50,
    min_stock_level: 5,
    cost_per_unit: 1 + (i % 40) / 4,
    selling_price: 0,
    supplier: `Supplier ${i % 30}, Ltd`,
  });
  for (let start = 0; start < items; start += 1000) {
    const count = Math.min(1000, items - start);
    await call("POST", "/warehouse/import", token, {
      items: Array.from({ length: count }, (_, offset) => item(start + offset)),
    });
  }
  return { admin, token };
}

async function openWarehouse(browser, site, admin) {
  const page = await signedInPage(browser, site, admin);
  await page.locator("#app").waitFor({ state: "visible", timeout: 120_000 });
  await page.evaluate(navigateTo("warehouse"));
  await page.locator(".warehouse-page").waitFor();
  return page;
}

async function measurePage(browser, site, admin, items) {
  const page = await openWarehouse(browser, site, admin);
  const rowsShown = items > 0 ? "document.querySelector('.warehouse-row[data-item-id]')" : "true";
  const figures = { page: [], keystroke: [] };
  for (let run = 0; run < runs; run++) {
    await page.evaluate(navigateTo("pos"));
    figures.page.push(await timeInPage(page, navigateTo("warehouse"), rowsShown));
    // Let the refetch that follows the page switch land before typing.
    await page.waitForTimeout(1500);
    figures.keystroke.push(
      await timeInPage(
        page,
        `const box = document.getElementById('warehouse-search'); box.value = 'item 1${run}'; box.dispatchEvent(new Event('input'))`,
        "true",
      ),
    );
  }
  await page.close();
  return { page: median(figures.page), keystroke: median(figures.keystroke) };
}

function importFile(rows) {
  const lines = ["Name,Category,Stock,Min Stock,Cost/Unit,Selling Price,Value,Supplier"];
  for (let i = 0; i < rows; i++) {
    lines.push(
      `Crate ${i},Beer,${i % 50},5,${(1 + (i % 40) / 4).toFixed(2)},0.00,0.00,"Brewers, Ltd ${i % 7}"`,
    );
  }
  return Buffer.from(lines.join("\n") + "\n");
}

// Milliseconds from the press of "Import Items" to the modal closed (every
// row answered, none refused), and the number of items the service holds.
async function measureImport(browser, site, rows) {
  const { admin, token } = await newBusiness(`import-${rows}`);
  const page = await openWarehouse(browser, site, admin);
  await page.click('[data-action="import"]');
  await page.setInputFiles("#warehouse-csv-input", {
    name: "warehouse.csv",
    mimeType: "text/csv",
    buffer: importFile(rows),
  });
  await page.locator("#warehouse-import-btn:enabled").waitFor();
  const elapsed = await timeInPage(
    page,
    "document.getElementById('warehouse-import-btn').click()",
    "!document.getElementById('import-warehouse-modal')",
  );
  const stored = (await call("GET", "/warehouse", token)).length;
  await page.close();
  return { elapsed, stored };
}

const { siteUrl, browser, stop } = await startBench();
try {
  console.log(`Seeding: ${bigStore} and 200 warehouse items`);
  const big = await seedBusiness("big-store", bigStore);
  const small = await seedBusiness("small-store", 200);
  const bigPage = await measurePage(browser, siteUrl, big.admin, bigStore);
  const smallPage = await measurePage(browser, siteUrl, small.admin, 200);
  const bigImport = await measureImport(browser, siteUrl, bigStore);
  const smallImport = await measureImport(browser, siteUrl, 200);
  printComparison(
    "Figure (ms)",
    [`${bigStore} items`, "200 items"],
    [
      [`showPage('warehouse') to the rows painted (median of ${runs})`, "page", 300],
      [`one keystroke in the search to the rows updated (median of ${runs})`, "keystroke", 30],
      ['CSV import, "Import Items" to every row answered', "importMs", 5000],
    ],
    { ...bigPage, importMs: bigImport.elapsed },
    { ...smallPage, importMs: smallImport.elapsed },
  );
  console.log(`\nItems stored after the imports: ${bigImport.stored} and ${smallImport.stored}`);
} finally {
  await stop();
}
