// Makes the product screenshots of the web site, www/screenshots/*.png: starts
// the release service and the site server, seeds a demo business (drinks,
// customers, open tabs with orders, paid tabs, warehouse items), signs in to
// the point-of-sale page in Chromium at 1280x800 and captures five screens.
// The sign-in screen's smaller copy of the POS screen is made from its PNG.
//
//   npm run build && node scripts/make-screenshots.mjs
//
// It takes port 3000 for the service; TAPRO_RELEASE_DIR names the folder of
// the built programs (default build/release).
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";

import { call, newBusiness, startBench } from "../bench/lib/web-bench.mjs";

const OUT = "www/screenshots";
const VIEWPORT = { width: 1280, height: 800 };
// The whole run, servers included, ends by this time whatever happens.
const RUN_LIMIT_MS = 180_000;
// The sign-in screen shows the POS screen in a column at most 436 pixels
// wide: a JPEG copy twice as wide is sharp there at a fraction of the size.
const PREVIEW = { file: "sign-in-preview.jpg", width: 872, quality: 0.8 };

const DRINKS = [
  ["Castle Lager", 2.5, "Beer", 48, "🍺"],
  ["Mosi Lager", 2.25, "Beer", 60, "🍺"],
  ["Heineken", 3.0, "Beer", 36, "🍺"],
  ["Guinness", 3.5, "Beer", 24, "🍺"],
  ["House Red", 4.0, "Wine", 18, "🍷"],
  ["Sauvignon Blanc", 4.5, "Wine", 14, "🥂"],
  ["Mojito", 6.5, "Cocktails", 30, "🍹"],
  ["Margarita", 7.0, "Cocktails", 25, "🍸"],
  ["Pina Colada", 6.75, "Cocktails", 20, "🍹"],
  ["Jameson", 5.0, "Spirits", 12, "🥃"],
  ["Gordon's Gin", 4.25, "Spirits", 16, "🍸"],
  ["Smirnoff Vodka", 4.0, "Spirits", 3, "🍸"],
  ["Coca-Cola", 1.5, "Soft Drinks", 80, "🥤"],
  ["Sprite", 1.5, "Soft Drinks", 72, "🥤"],
  ["Still Water", 1.0, "Soft Drinks", 90, "💧"],
  ["Espresso", 2.0, "Coffee", 40, "☕"],
];

const CUSTOMERS = [
  "Grace Banda",
  "Peter Mwale",
  "Table 4",
  "Table 7",
  "Mercy Phiri",
  "Joseph Tembo",
];

const WAREHOUSE = [
  ["Castle Lager (crate 24)", "Beer", "crate", 42, 10, 28.8],
  ["Mosi Lager (crate 24)", "Beer", "crate", 35, 10, 26.4],
  ["Guinness (case 12)", "Beer", "case", 6, 8, 22.0],
  ["House Red (box 6)", "Wine", "box", 12, 4, 36.0],
  ["Jameson 750 ml", "Spirits", "bottle", 18, 6, 19.5],
  ["Gordon's Gin 750 ml", "Spirits", "bottle", 3, 6, 14.75],
  ["Coca-Cola (case 24)", "Soft Drinks", "case", 25, 8, 9.6],
  ["Limes", "Garnish", "kg", 4.5, 2, 2.2],
];

async function seed() {
  const { admin, token } = await newBusiness("harbour-lights");
  const api = (method, path, body) => call(method, path, token, body);
  await api("PUT", "/settings/businessName", { value: "Harbour Lights Bar" });
  const drinks = [];
  for (const [name, price, category, stock, icon] of DRINKS) {
    drinks.push(
      await api("POST", "/drinks", { name, price, category, stock, icon, barcode: null }),
    );
  }
  for (const [name, category, unit, stock, min, cost] of WAREHOUSE) {
    await api("POST", "/warehouse", {
      name,
      category,
      unit,
      supplier: "Lusaka Beverages",
      current_stock: stock,
      min_stock_level: min,
      cost_per_unit: cost,
    });
  }
  const customers = [];
  for (const name of CUSTOMERS) {
    customers.push(await api("POST", "/customers", { name, email: null, phone: null }));
  }
  // Every customer gets a tab with a few rounds; the last two pay theirs.
  for (const [index, customer] of customers.entries()) {
    const { tab } = await api("POST", `/customers/${customer.id}/open-tab`, {});
    let total = 0;
    for (let round = 0; round < 3 + (index % 3); round++) {
      const drink = drinks[(index * 5 + round * 3) % drinks.length];
      const quantity = 1 + ((index + round) % 3);
      const added = await api("POST", `/tabs/${tab.id}/orders`, { drink_id: drink.id, quantity });
      total = added.tab.total_amount;
    }
    if (index >= customers.length - 2) {
      const method = index % 2 ? "card" : "cash";
      await api("POST", "/payments", { tab_id: tab.id, amount: total, payment_method: method });
    }
  }
  return admin;
}

async function capture(browser, siteUrl, admin) {
  const page = await browser.newPage({ viewport: VIEWPORT });
  page.setDefaultTimeout(30_000);
  await page.goto(`${siteUrl}/app`);
  await page.fill("#login-username", admin.username);
  await page.fill("#login-password", admin.password);
  await page.click("#login-form button[type=submit]");
  await page.locator("#app").waitFor({ state: "visible" });
  await page.locator(".product-card").first().waitFor();
  // The welcome toast is not part of the picture.
  await page.locator(".toast").waitFor({ state: "detached" });
  const shots = [
    ["pos", "pos.png"],
    ["tabs", "open_tabs.png"],
    ["reports", "reports.png"],
    ["warehouse", "warehouse.png"],
    ["drinks", "drinks_menu.png"],
  ];
  const missing = [];
  for (const [pageKey, file] of shots) {
    const before = await page.locator("#main-content").innerHTML();
    await page.click(`.nav-item[data-page="${pageKey}"]`);
    await page.waitForTimeout(1500);
    // A screen the client does not draw yet leaves the last one in place:
    // that picture would show something else under the screen's name.
    if (pageKey !== "pos" && (await page.locator("#main-content").innerHTML()) === before) {
      missing.push(pageKey);
      continue;
    }
    await page.screenshot({ path: `${OUT}/${file}` });
    console.log(`wrote ${OUT}/${file}`);
  }
  await writeSignInPreview(page);
  return missing;
}

async function writeSignInPreview(page) {
  const png = `data:image/png;base64,${readFileSync(`${OUT}/pos.png`).toString("base64")}`;
  const jpeg = await page.evaluate(
    async ([source, { width, quality }]) => {
      const image = new Image();
      image.src = source;
      await image.decode();
      const canvas = document.createElement("canvas");
      canvas.width = width;
      canvas.height = Math.round((width * image.height) / image.width);
      canvas.getContext("2d").drawImage(image, 0, 0, canvas.width, canvas.height);
      return canvas.toDataURL("image/jpeg", quality);
    },
    [png, PREVIEW],
  );
  writeFileSync(`${OUT}/${PREVIEW.file}`, Buffer.from(jpeg.split(",")[1], "base64"));
  console.log(`wrote ${OUT}/${PREVIEW.file}`);
}

async function main() {
  if (!existsSync("www/app/app.js")) throw new Error("build the web client first: npm run build");
  mkdirSync(OUT, { recursive: true });
  const bench = await startBench();
  const limit = setTimeout(() => {
    console.error(`make-screenshots: not done after ${RUN_LIMIT_MS / 1000} s`);
    void bench.stop().finally(() => process.exit(1));
  }, RUN_LIMIT_MS);
  try {
    const admin = await seed();
    const missing = await capture(bench.browser, bench.siteUrl, admin);
    if (missing.length) {
      console.error(`make-screenshots: no screen drawn for ${missing.join(", ")}; not captured`);
      process.exitCode = 1;
    }
  } finally {
    clearTimeout(limit);
    await bench.stop();
  }
}

main().catch((error) => {
  console.error(`make-screenshots: ${error.message}`);
  process.exit(1);
});
