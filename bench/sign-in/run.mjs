// Signing in, in Chromium against a release service on loopback: from the
// sign-in form submitted to the frame usable (the sign-in screen gone, the
// frame shown and the POS page's drink grid drawn), each time in a fresh
// browser context, as on a till's first sign-in. The figure is the median
// of RUNS tries, on the page's own clock.
//
//   node bench/sign-in/run.mjs        (after `make build`)
//   RUNS=11 node bench/sign-in/run.mjs
import { median, newBusiness, seedDrinks, startBench } from "../lib/web-bench.mjs";

const runs = Number(process.env.RUNS ?? 7);
const GOAL_MS = 300;

// On the page's clock, from the form submitted: the frame shown (the
// sign-in screen gone), the frame usable (the POS grid drawn in it), each to
// the next frame after it holds, and the service's answer to the sign-in
// received. The conditions are written out here: the site's policy lets no
// page script compile text.
function signInMarks(page) {
  return page.evaluate(
    () =>
      new Promise((resolve) => {
        const start = performance.now();
        const marks = {};
        const frameShown = () =>
          document.getElementById("login-screen").hidden && !document.getElementById("app").hidden;
        const gridDrawn = () => frameShown() && document.querySelector(".product-card");
        const painted = (key, then = () => {}) =>
          requestAnimationFrame(() =>
            setTimeout(() => {
              marks[key] = performance.now() - start;
              then();
            }),
          );
        document.querySelector("#login-form button[type=submit]").click();
        const check = () => {
          if (!("frame" in marks) && frameShown()) {
            marks.frame = null;
            painted("frame");
          }
          if (!gridDrawn()) return requestAnimationFrame(check);
          painted("grid", () => {
            const login = performance
              .getEntriesByType("resource")
              .find((entry) => entry.name.endsWith("/auth/login"));
            marks.answer = login.responseEnd - start;
            resolve(marks);
          });
        };
        check();
      }),
  );
}

async function timeSignIn(browser, siteUrl, account) {
  const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
  const page = await context.newPage();
  await page.goto(`${siteUrl}/app`, { waitUntil: "networkidle" });
  await page.fill("#login-username", account.username);
  await page.fill("#login-password", account.password);
  const marks = await signInMarks(page);
  await context.close();
  return { ...marks, afterAnswer: marks.grid - marks.answer };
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
  console.log(`| sign-in submitted to the frame shown | ${figure("frame")} | |`);
  console.log(
    `| sign-in submitted to the frame usable (grid drawn) | ${figure("grid")} | < ${GOAL_MS} |`,
  );
  console.log(`| of which the service's sign-in answer | ${figure("answer")} | |`);
  console.log(`| the answer to the frame usable | ${figure("afterAnswer")} | |`);
  console.log(`\nEvery try (ms): ${tries.map((one) => one.grid.toFixed(0)).join(", ")}`);
} finally {
  await stop();
}
