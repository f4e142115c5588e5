// Sales floor screens in Chromium against a release service on loopback:
// the POS page drawn, one keystroke in its search box, a card click until
// the order shows in the Active Tabs panel, and the Open Tabs page drawn,
// for a business with 20,000 drinks and 300 open tabs beside one with 200
// drinks and the same tabs. Each figure is the median of RUNS tries.
//
//   node bench/sales-floor/run.mjs        (after `make build`)
//   DRINKS=5000 RUNS=5 node bench/sales-floor/run.mjs
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { chromium } from "playwright-core";

const release = process.env.TAPRO_RELEASE_DIR ?? "build/release";
const bigCatalogue = Number(process.env.DRINKS ?? 20000);
const openTabs = Number(process.env.TABS ?? 300);
const runs = Number(process.env.RUNS ?? 7);
const SERVICE = "http://localhost:3000";
const OPERATOR_PASSWORD = "bench operator password";

function start(program, args) {
  const child = spawn(program, args, { stdio: ["ignore", "pipe", "inherit"] });
  const listening = new Promise((resolve, reject) => {
    child.once("exit", (code) => reject(new Error(`${program} exited with ${code}`)));
    createInterface({ input: child.stdout }).on("line", (line) => {
      const match = /listening on (http:\/\/\S+)/.exec(line);
      if (match) resolve(match[1]);
    });
  });
  return { child, listening };
}

async function call(method, path, token, body) {
  const response = await fetch(SERVICE + path, {
    method,
    headers: {
      "Content-Type": "application/json",
      ...(token && { Authorization: `Bearer ${token}` }),
    },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!response.ok)
    throw new Error(`${method} ${path}: ${response.status} ${await response.text()}`);
  return response.json();
}

// Sends `count` requests made by `make`, eight at a time.
async function inParallel(count, make) {
  let next = 0;
  const worker = async () => {
    while (next < count) await make(next++);
  };
  await Promise.all(Array.from({ length: 8 }, worker));
}

const CATEGORIES = ["Beer", "Wine", "Cocktails", "Spirits", "Soft Drinks", "Coffee", "Juice"];

async function seedBusiness(name, drinks) {
  const operator = await call("POST", "/super-admin/login", null, {
    username: "operator",
    password: OPERATOR_PASSWORD,
  });
  const admin = { username: `${name}@example.com`, password: "bench-owner-password" };
  await call("POST", "/super-admin/businesses", operator.token, {
    name,
    owner_email: admin.username,
    owner_password: admin.password,
    plan_id: null,
  });
  const { access_token: token } = await call("POST", "/auth/login", null, admin);
  await inParallel(drinks, (i) =>
    call("POST", "/drinks", token, {
      name: `Drink ${String(i).padStart(5, "0")}`,
      price: 1 + (i % 40) / 4,
      stock: 1000,
      category: CATEGORIES[i % CATEGORIES.length],
      barcode: `BR${String(i).padStart(7, "0")}`,
    }),
  );
  await inParallel(openTabs, async (i) => {
    const customer = await call("POST", "/customers", token, { name: `Guest ${i}` });
    await call("POST", `/customers/${customer.id}/open-tab`, token, { customer_id: customer.id });
  });
  return admin;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Milliseconds from an action in the page to the next frame after `done`
// holds; the page's own clock, so no round trip to the test is counted.
function timeInPage(page, action, done) {
  return page.evaluate(
    ([action, done]) =>
      new Promise((resolve) => {
        const start = performance.now();
        new Function(action)();
        const check = () => {
          if (!new Function(`return (${done})`)()) return requestAnimationFrame(check);
          requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start)));
        };
        check();
      }),
    [action, done],
  );
}

const nav = (key) => `document.querySelector('.nav-item[data-page="${key}"]').click()`;

async function measure(browser, site, admin) {
  const page = await browser.newPage({ viewport: { width: 1366, height: 768 } });
  await page.goto(`${site}/app`);
  await page.fill("#login-username", admin.username);
  await page.fill("#login-password", admin.password);
  await page.click("#login-form button[type=submit]");
  await page.locator(".product-card").first().waitFor({ timeout: 120_000 });
  await page.locator(".tab-item").first().click();
  const figures = { pos: [], keystroke: [], order: [], tabs: [] };
  for (let run = 0; run < runs; run++) {
    figures.tabs.push(await timeInPage(page, nav("tabs"), "document.querySelector('.tab-card')"));
    figures.pos.push(await timeInPage(page, nav("pos"), "document.querySelector('.product-card')"));
    figures.keystroke.push(
      await timeInPage(
        page,
        `const box = document.getElementById('drink-search'); box.value = 'drink 1${run}'; box.dispatchEvent(new Event('input'))`,
        "true",
      ),
    );
    await page.evaluate(nav("pos"));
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

const folder = mkdtempSync(join(tmpdir(), "tapro-bench-"));
const site = start(join(release, "site/tapro-site"), ["--listen=127.0.0.1:0", "--root=www"]);
const siteUrl = await site.listening;
const service = start(join(release, "service/tapro-service"), [
  "--listen=127.0.0.1:3000",
  `--database=sqlite:${join(folder, "bench.db")}`,
  `--allowed-origin=${siteUrl}`,
  `--operator-password=${OPERATOR_PASSWORD}`,
]);
await service.listening;
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM_PATH ?? "/usr/bin/chromium",
  args: ["--headless", "--no-sandbox", "--disable-gpu"],
});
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
  console.log(`\n| Median of ${runs} (ms) | ${bigCatalogue} drinks | 200 drinks | goal |`);
  console.log("|---|---|---|---|");
  for (const [label, key, goal] of rows) {
    console.log(
      `| ${label} | ${bigFigures[key].toFixed(1)} | ${smallFigures[key].toFixed(1)} | < ${goal} |`,
    );
  }
} finally {
  await browser.close();
  site.child.kill();
  service.child.kill();
  rmSync(folder, { recursive: true, force: true });
}
