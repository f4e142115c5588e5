// Shared by the benchmarks of the web screens: a release service on port
// 3000 (the port a page served from this machine calls) and a site server,
// businesses made through the operator, requests sent in parallel, Chromium,
// and timings taken on the page's own clock.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { chromium } from "playwright-core";

const release = process.env.TAPRO_RELEASE_DIR ?? "build/release";
// A benchmark that starts its own service (not through startBench) names it.
const SERVICE = process.env.BENCH_SERVICE_URL ?? "http://localhost:3000";
const OPERATOR_PASSWORD = process.env.BENCH_OPERATOR_PASSWORD ?? "bench operator password";

function start(program, args) {
  const child = spawn(program, args, { stdio: ["ignore", "pipe", "inherit"] });
  const listening = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`${program} did not start`)), 30_000);
    timer.unref();
    child.once("exit", (code) => reject(new Error(`${program} exited with ${code}`)));
    createInterface({ input: child.stdout }).on("line", (line) => {
      const match = /listening on (http:\/\/\S+)/.exec(line);
      if (match) resolve(match[1]);
    });
  });
  return { child, listening };
}

// Starts the site server, the service on a fresh database (its SQLite file
// is `database`) and Chromium; `stop` ends them all. When one fails to
// start, those already running are ended too, so that the caller's process
// can exit.
export async function startBench() {
  const folder = mkdtempSync(join(tmpdir(), "tapro-bench-"));
  const database = join(folder, "bench.db");
  const children = [];
  let browser;
  const stop = async () => {
    await browser?.close();
    for (const child of children) child.kill();
    rmSync(folder, { recursive: true, force: true });
  };
  try {
    const site = start(join(release, "site/tapro-site"), ["--listen=127.0.0.1:0", "--root=www"]);
    children.push(site.child);
    const siteUrl = await site.listening;
    const service = start(join(release, "service/tapro-service"), [
      "--listen=127.0.0.1:3000",
      `--database=sqlite:${database}`,
      `--allowed-origin=${siteUrl}`,
      `--operator-password=${OPERATOR_PASSWORD}`,
    ]);
    children.push(service.child);
    await service.listening;
    browser = await chromium.launch({
      executablePath: process.env.CHROMIUM_PATH ?? "/usr/bin/chromium",
      args: ["--headless", "--no-sandbox", "--disable-gpu"],
    });
    return { siteUrl, browser, stop, database };
  } catch (error) {
    await stop();
    throw error;
  }
}

export async function call(method, path, token, body) {
  const response = await fetch(SERVICE + path, {
    method,
    headers: {
      "Content-Type": "application/json",
      ...(token && { Authorization: `Bearer ${token}` }),
    },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!response.ok) {
    throw new Error(`${method} ${path}: ${response.status} ${await response.text()}`);
  }
  return response.json();
}

// Sends `count` requests made by `make`, eight at a time.
export async function inParallel(count, make) {
  let next = 0;
  const worker = async () => {
    while (next < count) await make(next++);
  };
  await Promise.all(Array.from({ length: 8 }, worker));
}

// A new business made by the operator: its owner's account and token.
export async function newBusiness(name) {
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
  return { admin, token };
}

const DRINK_CATEGORIES = ["Beer", "Wine", "Cocktails", "Spirits", "Soft Drinks", "Coffee", "Juice"];

// `count` drinks named "Drink 00000" on, in seven categories, with prices
// from 1 to 10.75 and internal barcodes; `stockOf(i)` gives each its stock.
export function seedDrinks(token, count, stockOf) {
  return inParallel(count, (i) =>
    call("POST", "/drinks", token, {
      name: `Drink ${String(i).padStart(5, "0")}`,
      price: 1 + (i % 40) / 4,
      stock: stockOf(i),
      category: DRINK_CATEGORIES[i % DRINK_CATEGORIES.length],
      barcode: `BR${String(i).padStart(7, "0")}`,
    }),
  );
}

// A page of the application with the account signed in.
export async function signedInPage(browser, siteUrl, account) {
  // timeInPage runs the benchmark's own script text in the page, which the
  // site's policy (no eval) would refuse; the page's code runs as it is.
  const page = await browser.newPage({ viewport: { width: 1366, height: 768 }, bypassCSP: true });
  await page.goto(`${siteUrl}/app`);
  await page.fill("#login-username", account.username);
  await page.fill("#login-password", account.password);
  await page.click("#login-form button[type=submit]");
  return page;
}

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Milliseconds from `action` (script text run in the page) to the next
// frame after `done` (an expression) holds, on the page's own clock, so
// that no round trip to the benchmark is counted.
export function timeInPage(page, action, done) {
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

// Script text that clicks the navigation item of `page`.
export const navigateTo = (page) =>
  `document.querySelector('.nav-item[data-page="${page}"]').click()`;

// Prints the figures of the large and the small case side by side with
// their goals, as a Markdown table. `rows` are [label, key, goal in ms].
export function printComparison(title, [bigName, smallName], rows, big, small) {
  console.log(`\n| ${title} | ${bigName} | ${smallName} | goal |`);
  console.log("|---|---|---|---|");
  for (const [label, key, goal] of rows) {
    console.log(`| ${label} | ${big[key].toFixed(1)} | ${small[key].toFixed(1)} | < ${goal} |`);
  }
}
