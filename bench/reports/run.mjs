// Reports and Activity pages in Chromium against a release service on
// loopback, for a business with a year of trade (100,000 orders) and
// 200,000 activity-log entries beside a small one: the Reports overview
// drawn (figures and summary; then every loader finished), the overview
// over a whole year's range, and the Activity page's first screen. Each
// figure is the median of RUNS tries.
//
//   node bench/reports/run.mjs        (after `make build`)
//   ORDERS=20000 ENTRIES=50000 RUNS=3 node bench/reports/run.mjs
import { execFileSync } from "node:child_process";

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

const orders = Number(process.env.ORDERS ?? 100000);
const entries = Number(process.env.ENTRIES ?? 200000);
const runs = Number(process.env.RUNS ?? 7);

// Made before any seeding: the service closes connections left idle while
// the seed scripts run.
async function makeBusiness(name) {
  const { admin } = await newBusiness(name);
  const { user } = await call("POST", "/auth/login", null, admin);
  return { admin, businessId: user.business_id };
}

function seedBusiness(database, { admin, businessId }, orderCount, entryCount) {
  const seed = (script, ...args) =>
    execFileSync("python3", [script, database, businessId, ...args.map(String)], {
      stdio: ["ignore", "ignore", "inherit"],
    });
  seed("bench/bar-simulation/seed-counter.py", orderCount, 2000);
  seed("bench/reports/seed-year-log.py", entryCount);
  return admin;
}

const LOADERS_DONE =
  "document.getElementById('popular-drinks-body') && !document.getElementById('report-area').textContent.includes('Loading')";
const YEAR_AGO = new Date(Date.now() - 365 * 86_400_000).toISOString().slice(0, 10);

async function measure(browser, site, admin) {
  const page = await signedInPage(browser, site, admin);
  await page.locator("#pos-products").waitFor({ timeout: 120_000 });
  const figures = { overview: [], loaders: [], year: [], activity: [] };
  for (let run = 0; run < runs; run++) {
    figures.activity.push(
      await timeInPage(page, navigateTo("activity"), "document.querySelector('.activity-item')"),
    );
    figures.overview.push(
      await timeInPage(
        page,
        navigateTo("reports"),
        "document.querySelector('.report-summary-row')",
      ),
    );
    await page.waitForFunction(LOADERS_DONE, null, { timeout: 60_000 });
    figures.loaders.push(
      await timeInPage(
        page,
        navigateTo("reports"),
        `document.querySelector('.report-summary-row') && ${LOADERS_DONE}`,
      ),
    );
    figures.year.push(
      await timeInPage(
        page,
        `document.getElementById('report-date-from').value = '${YEAR_AGO}'; document.querySelector('[data-action=refresh]').click()`,
        "document.querySelector('.report-summary-row')",
      ),
    );
  }
  await page.close();
  return Object.fromEntries(Object.entries(figures).map(([key, values]) => [key, median(values)]));
}

const { siteUrl, browser, stop, database } = await startBench();
try {
  console.log(
    `Seeding: ${orders} orders and ${entries} log entries over a year, and a small business`,
  );
  const [bigBusiness, smallBusiness] = [
    await makeBusiness("reports-year"),
    await makeBusiness("reports-small"),
  ];
  const big = seedBusiness(database, bigBusiness, orders, entries);
  const small = seedBusiness(database, smallBusiness, 1000, 2000);
  const rows = [
    ["showPage('reports') to the overview's figures drawn", "overview", 1000],
    ["... to every overview loader finished", "loaders", 1000],
    ["overview over a year's date range (activity counts capped)", "year", 5000],
    ["showPage('activity') to the first rows drawn", "activity", 300],
  ];
  const bigFigures = await measure(browser, siteUrl, big);
  const smallFigures = await measure(browser, siteUrl, small);
  printComparison(
    `Median of ${runs} (ms)`,
    [`${orders} orders, ${entries} entries`, "1,000 orders, 2,000 entries"],
    rows,
    bigFigures,
    smallFigures,
  );
} finally {
  await stop();
}
