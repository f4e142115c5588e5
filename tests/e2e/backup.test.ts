// Data backup from the Settings page: a business exported and restored into
// an emptied one comes back whole with its ids; a damaged file is refused
// before anything is deleted; a restore saves a copy of the data it
// replaces, and refuses to start without the service.
import { readFile, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";

import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";

import { newBusiness, type TestBusiness } from "./accounts";
import { openApp, signIn } from "./app-page";
import { useChromium } from "./browser";
import { expectToast } from "./floor";
import { tabWithOrders } from "./tab-fixtures";
import { cutService } from "./till";

type Row = Record<string, unknown>;

async function seedBusiness(business: TestBusiness): Promise<void> {
  await business.api("POST", "/drinks", { name: 'The "Best" Ale', price: 4.25, stock: 12 });
  await business.api("POST", "/customers", { name: "Tabitha" });
  await business.api("POST", "/warehouse", { name: "Crate of Lager", current_stock: 24 });
  await business.api("PUT", "/settings/currency", { value: "ZAR" });
  await business.api("PUT", "/settings/businessName", { value: "The Anchor" });
  const dana = await business.api<{ id: string }>("POST", "/customers", { name: "Dana" });
  await business.api("POST", `/customers/${dana.id}/open-tab`, { customer_id: dana.id });
}

// Deletes every record a backup holds, tabs first, so that the business
// is empty again.
async function emptyBusiness(business: TestBusiness): Promise<void> {
  const tabs = await business.api<Array<{ tab: Row }>>("GET", "/tabs");
  for (const { tab } of tabs) await business.api("DELETE", `/tabs/${tab.id}`);
  for (const path of ["/customers", "/warehouse", "/drinks"]) {
    for (const row of await business.api<Row[]>("GET", path)) {
      await business.api("DELETE", `${path}/${row.id}`);
    }
  }
}

// What a restore must give back: every record by id with its own fields.
async function snapshot(business: TestBusiness) {
  const byId = (rows: Row[], fields: string[]) =>
    Object.fromEntries(
      rows.map((row) => [row.id, Object.fromEntries(fields.map((f) => [f, row[f]]))]),
    );
  const tabs = await business.api<Array<{ tab: Row }>>("GET", "/tabs");
  const settings = await business.settings();
  return {
    drinks: byId(await business.api("GET", "/drinks"), ["name", "price", "stock"]),
    customers: byId(await business.api("GET", "/customers"), ["name"]),
    warehouse: byId(await business.api("GET", "/warehouse"), ["name", "current_stock"]),
    tabs: byId(
      tabs.map((entry) => entry.tab),
      ["customer_id", "status", "total_amount", "paid_amount"],
    ),
    settings: Object.fromEntries(
      settings
        .filter((s) => ["currency", "businessName"].includes(s.key))
        .map((s) => [s.key, s.value]),
    ),
  };
}

async function openSettings(page: Page, business: TestBusiness): Promise<void> {
  await signIn(page, business.admin);
  await page.click('.nav-item[data-page="settings"]');
  await page.locator("#backup-section [data-action=export-backup]").waitFor();
}

const statusText = (page: Page) => page.locator("#backup-status").textContent();

async function chooseFile(page: Page, name: string, text: string): Promise<void> {
  const path = join(tmpdir(), name);
  await writeFile(path, text);
  await page.setInputFiles("#backup-file-input", path);
  await page.locator("#import-confirm-modal").waitFor();
}

// Notes every deletion the page sends.
function deletionsSent(page: Page): string[] {
  const sent: string[] = [];
  page.on("request", (request) => {
    if (request.method() === "DELETE") sent.push(new URL(request.url()).pathname);
  });
  return sent;
}

describe("data backup", () => {
  const browser = useChromium();

  it("restores an exported business into itself emptied, ids kept, and refuses damaged files first", async () => {
    const source = await newBusiness();
    await seedBusiness(source);
    const page = await openApp(browser());
    await openSettings(page, source);
    const [download] = await Promise.all([
      page.waitForEvent("download"),
      page.click("[data-action=export-backup]"),
    ]);
    expect(download.suggestedFilename()).toBe(
      `tapro_backup_${new Date().toISOString().slice(0, 10)}.json`,
    );
    const backupText = await readFile((await download.path())!, "utf8");
    expect(await statusText(page)).toBe("✅ Backup exported successfully!");
    const backup = JSON.parse(backupText);
    expect(backup.version).toBe("1.0");
    expect(backup.settings.some((s: Row) => s.key === "supervisorPassword")).toBe(false);

    const saved = await snapshot(source);
    await emptyBusiness(source);
    const target = source;
    const restoring = await openApp(browser());
    await openSettings(restoring, target);
    await chooseFile(restoring, "backup.json", backupText);
    const [safetyCopy] = await Promise.all([
      restoring.waitForEvent("download"),
      restoring.click("#import-confirm-modal [data-action=restore]"),
    ]);
    expect(safetyCopy.suggestedFilename()).toMatch(/^tapro_safety_copy_.*\.json$/);
    await expect
      .poll(() => statusText(restoring))
      .toMatch(/^✅ Import complete! Deleted 0, created \d+, refused 0$/);
    expect(await snapshot(target)).toEqual(saved);
    expect(Object.keys(saved.tabs)).toHaveLength(1);

    // Damaged files: refused whole, before a single deletion.
    await restoring.reload();
    await restoring.locator("#pos-products").waitFor();
    await restoring.click('.nav-item[data-page="settings"]');
    const deletions = deletionsSent(restoring);
    const damaged = JSON.parse(backupText);
    damaged.customers.push({ id: "c-bad" });
    const cases: Array<[string, string, string]> = [
      ["no-version.json", JSON.stringify({ ...backup, version: undefined }), "no version"],
      ["bad-record.json", JSON.stringify(damaged), "customers record 3 has a bad name"],
    ];
    for (const [name, text, reason] of cases) {
      await chooseFile(restoring, name, text);
      await restoring.click("#import-confirm-modal [data-action=restore]");
      await expect
        .poll(() => statusText(restoring))
        .toBe(`❌ Import failed: Invalid backup file: ${reason}`);
      await expectToast(restoring, "Import failed");
    }
    expect(deletions).toEqual([]);
    expect(await snapshot(target)).toEqual(saved);
  }, 90_000);

  it("restores over the data it replaces, counting and naming what the service refused", async () => {
    const business = await newBusiness();
    await seedBusiness(business);
    await tabWithOrders(business, "Eli", [4.5], ["Sold Stout"]);
    const before = await snapshot(business);
    const page = await openApp(browser());
    await openSettings(page, business);
    const [download] = await Promise.all([
      page.waitForEvent("download"),
      page.click("[data-action=export-backup]"),
    ]);
    const text = await readFile((await download.path())!, "utf8");
    await chooseFile(page, "over.json", text);
    await page.click("#import-confirm-modal [data-action=restore]");
    await expect
      .poll(() => statusText(page))
      .toMatch(
        /^⚠️ Import complete with refusals\. Deleted 5, created 9, refused 4: drink Sold Stout \(Cannot delete Sold Stout: orders refer to it\); customer Dana \(Dana has an open tab/,
      );
    await expectToast(page, "Data imported with refusals");
    expect(await snapshot(business)).toEqual(before);
  });

  it("refuses to restore while the service cannot be reached, deleting nothing", async () => {
    const business = await newBusiness();
    await seedBusiness(business);
    const before = await snapshot(business);
    const page = await openApp(browser());
    await openSettings(page, business);
    const text = JSON.stringify({ version: "1.0", drinks: [] });
    const restore = await cutService(page.context());
    // The till learns it is cut off from its first failed request.
    await page.evaluate(() =>
      (window as unknown as { taproCore: { fetchAPI(path: string): Promise<unknown> } }).taproCore
        .fetchAPI("/health")
        .catch(() => null),
    );
    await chooseFile(page, "empty.json", text);
    await page.click("#import-confirm-modal [data-action=restore]");
    await expect
      .poll(() => statusText(page))
      .toMatch(/^❌ Import failed: The service cannot be reached/);
    await restore();
    expect(await snapshot(business)).toEqual(before);
  });

  it("cancelling and choosing the same file again asks again", async () => {
    const business = await newBusiness();
    const page = await openApp(browser());
    await openSettings(page, business);
    const text = JSON.stringify({ version: "1.0", drinks: [] });
    await chooseFile(page, "same.json", text);
    await page.click("#import-confirm-modal [data-action=close]");
    await page.locator("#import-confirm-modal").waitFor({ state: "detached" });
    await chooseFile(page, "same.json", text);
    expect(await page.locator("#import-confirm-modal").isVisible()).toBe(true);
  });
});
