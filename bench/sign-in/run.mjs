// Signing in, in Chromium against a release service on loopback: from the
// sign-in form submitted to the frame usable (the sign-in screen gone, the
// frame shown and the POS page's drink grid drawn), each time in a fresh
// browser context, as on a till's first sign-in. The figure is the median
// of RUNS tries, on the page's own clock.
//
//   node bench/sign-in/run.mjs        (after `make build`)
//   RUNS=11 node bench/sign-in/run.mjs
import { median, newBusiness, seedDrinks, startBench, timeInPage } from "../lib/web-bench.mjs";

const runs = Number(process.env.RUNS ?? 7);
const GOAL_MS = 300;

const SUBMIT = `window.signInSubmittedAt = performance.now();
  document.querySelector('#login-form button[type=submit]').click()`;
const FRAME_USABLE = `document.getElementById('login-screen').hidden
  && !document.getElementById('app').hidden
  && document.querySelector('.product-card')`;

// Milliseconds from the form submitted to the frame usable, and from the
// service's answer to the sign-in (its password check is most of the wait
// before it) to the frame usable: the page's own share.
async function timeSignIn(browser, siteUrl, account) {
  const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
  const page = await context.newPage();
  await page.goto(`${siteUrl}/app`, { waitUntil: "networkidle" });
  await page.fill("#login-username", account.username);
  await page.fill("#login-password", account.password);
  const total = await timeInPage(page, SUBMIT, FRAME_USABLE);
  const answered = await page.evaluate(
    () =>
      performance.getEntriesByType("resource").find((entry) => entry.name.endsWith("/auth/login"))
        .responseEnd,
  );
  const submitted = await page.evaluate(() => window.signInSubmittedAt);
  await context.close();
  return { total, afterAnswer: total - (answered - submitted) };
}

const { siteUrl, browser, stop } = await startBench();
try {
  const { admin, token } = await newBusiness("sign-in");
  await seedDrinks(token, 50, () => 100);
  // One untimed sign-in warms the service and the browser's caches.
  await timeSignIn(browser, siteUrl, admin);
  const tries = [];
  for (let run = 0; run < runs; run++) tries.push(await timeSignIn(browser, siteUrl, admin));
  const figure = (key) => median(tries.map((one) => one[key])).toFixed(1);
  console.log(`\n| Median of ${runs} (ms) | figure | goal |`);
  console.log("|---|---|---|");
  console.log(`| sign-in submitted to the frame usable | ${figure("total")} | < ${GOAL_MS} |`);
  console.log(`| the service's sign-in answer to the frame usable | ${figure("afterAnswer")} | |`);
  console.log(`\nEvery try (ms): ${tries.map((one) => one.total.toFixed(0)).join(", ")}`);
} finally {
  await stop();
}
