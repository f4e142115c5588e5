// The customers page, and the staff and bars sections of the settings page,
// driven by an administrator against the real service.
import type { Browser, Page } from "playwright-core";
import { describe, expect, it } from "vitest";

import { newBusiness, unique } from "./accounts";
import { openApp, signIn, toastText } from "./app-page";
import { useChromium } from "./browser";

interface ServiceRecord {
  id: string;
  name: string;
  [field: string]: unknown;
}

async function adminOn(browser: () => Browser, pageKey: string) {
  const business = await newBusiness();
  const page = await openApp(browser());
  page.on("dialog", (dialog) => void dialog.accept());
  await signIn(page, business.admin);
  await page.click(`.nav-item[data-page="${pageKey}"]`);
  return { business, page };
}

const texts = (page: Page, selector: string) => page.locator(selector).allTextContents();
const squeezed = (list: string[]) => list.map((text) => text.replace(/\s+/g, " ").trim());

describe("the customers page", () => {
  const browser = useChromium();

  // Pressed twice on purpose where a double press must still save once.
  async function fillCustomer(
    page: Page,
    fields: Partial<Record<string, string>>,
    press: "click" | "dblclick" = "click",
  ) {
    for (const [id, value] of Object.entries(fields)) {
      if (id === "trust-level") await page.selectOption("#customer-form-trust-level", value!);
      else await page.fill(`#customer-form-${id}`, value!);
    }
    await page[press]("#customer-form-save");
  }

  it("adds, finds, edits and removes a bartender", async () => {
    const { business, page } = await adminOn(browser, "customers");
    await expect.poll(() => page.locator("#customers-total").textContent()).toBe("0");
    expect(await page.locator("#customers-grid").textContent()).toContain(
      "No bartenders/waiters yet",
    );

    await page.click("text=+ Add Bartender/Waiter");
    expect(await page.locator("#customer-modal-title").textContent()).toBe("Add Bartender/Waiter");
    expect(await page.inputValue("#customer-form-credit-limit")).toBe("100");
    await page.click("#customer-form-save");
    await expect.poll(() => toastText(page)).toBe("Name is required");

    const name = "<b>Ann</b> & Co";
    await fillCustomer(
      page,
      {
        name,
        email: "ann.banda@lakeside.example",
        phone: "0999 123",
        "trust-level": "3",
        "credit-limit": "250",
      },
      "dblclick",
    );
    await expect.poll(() => toastText(page)).toBe("Customer added");
    await expect.poll(() => page.locator("#customers-total").textContent()).toBe("1");
    expect(await page.locator("#customers-trusted").textContent()).toBe("1");
    const card = page.locator(".customer-card");
    expect(await card.locator("strong").textContent()).toBe(name);
    expect(await card.locator(".trust-badge").textContent()).toBe("Trusted");
    expect(await card.locator("dd").last().textContent()).toContain("250.00");
    expect(await page.locator("#customer-modal").isVisible()).toBe(false);

    await page.fill("#customers-search", "LAKESIDE");
    expect(await card.isVisible()).toBe(true);
    await page.fill("#customers-search", "nobody");
    expect(await card.isVisible()).toBe(false);
    await page.fill("#customers-search", "");

    await card.locator("[data-action=edit]").click();
    expect(await page.locator("#customer-modal-title").textContent()).toBe("Edit Bartender/Waiter");
    expect(await page.inputValue("#customer-form-credit-limit")).toBe("250");
    await fillCustomer(page, { name: "Ann Banda", "credit-limit": "0", "trust-level": "1" });
    await expect.poll(() => toastText(page)).toBe("Customer updated");
    await expect.poll(() => card.locator("strong").textContent()).toBe("Ann Banda");
    expect(await card.locator(".trust-badge").textContent()).toBe("New");
    expect(await page.locator("#customers-trusted").textContent()).toBe("0");
    const list = await business.api<ServiceRecord[]>("GET", "/customers");
    expect(list).toHaveLength(1);
    const [stored] = list;
    expect(stored).toMatchObject({ name: "Ann Banda", trust_level: 1, max_unpaid_limit: 100 });
    expect(stored.email).toBe("ann.banda@lakeside.example");

    const actions = async () =>
      (await business.api<Array<{ action: string }>>("GET", "/audit-logs")).map(
        (entry) => entry.action,
      );
    await expect
      .poll(actions)
      .toEqual(
        expect.arrayContaining([`Created customer: ${name}`, "Updated customer: Ann Banda"]),
      );

    await card.locator("[data-action=remove]").click();
    await expect.poll(() => toastText(page)).toBe("Customer deleted");
    await expect.poll(() => page.locator("#customers-total").textContent()).toBe("0");
    expect(await business.api<ServiceRecord[]>("GET", "/customers")).toEqual([]);
  });

  it("shows why the service keeps a bartender who still has an open tab", async () => {
    const business = await newBusiness();
    const owner = await business.api<ServiceRecord>("POST", "/customers", { name: "Busy Ben" });
    await business.api("POST", `/customers/${owner.id}/open-tab`, {});
    const page = await openApp(browser());
    page.on("dialog", (dialog) => void dialog.accept());
    await signIn(page, business.admin);
    await page.click('.nav-item[data-page="customers"]');
    await expect.poll(() => page.locator("#customers-open-tabs").textContent()).toBe("1");
    await page.locator(".customer-card [data-action=remove]").click();
    await expect.poll(() => toastText(page)).toMatch(/^Failed to delete: Busy Ben has an open tab/);
    expect(await page.locator(".customer-card").count()).toBe(1);
  });
});

describe("the team members section", () => {
  const browser = useChromium();

  const userRow = (page: Page, name: string) => page.locator(".team-row", { hasText: name });

  async function addUser(page: Page, name: string, username: string, role: string) {
    await page.click("text=+ Add User");
    await page.fill("#user-form-name", name);
    await page.fill("#user-form-username", username);
    await page.fill("#user-form-password", "zoe-password");
    await page.selectOption("#user-form-role", role);
    await page.click("#user-form-save");
  }

  it("adds a member, changes their role and deletes them, never oneself", async () => {
    const { business, page } = await adminOn(browser, "settings");
    await expect.poll(() => page.locator("#users-list .team-row").count()).toBe(1);
    const own = page.locator("#users-list .team-row").first();
    expect(await own.textContent()).toContain("Cannot delete yourself");
    expect(await own.locator("[data-action=delete-user]").count()).toBe(0);

    await page.click("text=+ Add User");
    expect(await page.inputValue("#user-form-role")).toBe("bartender");
    await page.fill("#user-form-name", "   ");
    await page.click("#user-form-save");
    await expect.poll(() => toastText(page)).toBe("Please fill in all required fields");
    await page.click("[data-close-modal=user] >> nth=1");

    const username = unique("zoe");
    await addUser(page, "<i>Zoe</i>", username, "server");
    await expect.poll(() => toastText(page)).toBe("User created");
    const row = userRow(page, "<i>Zoe</i>");
    await expect.poll(() => row.count()).toBe(1);
    expect(squeezed(await texts(page, "#users-list .role-tag"))).toEqual(["Admin", "Server"]);
    expect(await row.locator(".muted").first().textContent()).toBe(username);

    await addUser(page, "Zoe Again", username, "bartender");
    await expect
      .poll(() => toastText(page))
      .toBe(`Failed to create user: The user name ${username} is taken; choose another`);
    expect(await page.locator("#user-modal").isVisible()).toBe(true);
    await page.click("[data-close-modal=user] >> nth=1");

    await row.locator("select.role-select").selectOption("supervisor");
    await expect.poll(() => toastText(page)).toBe("Role changed to Supervisor");
    const users = await business.api<ServiceRecord[]>("GET", "/users");
    expect(users.find((user) => user.username === username)?.role).toBe("supervisor");
    await expect.poll(() => row.locator(".role-tag").textContent()).toBe("Supervisor");

    await row.locator("[data-action=delete-user]").click();
    await expect.poll(() => toastText(page)).toBe("User deleted");
    await expect.poll(() => row.count()).toBe(0);
    expect(await business.api<ServiceRecord[]>("GET", "/users")).toHaveLength(1);
  });
});

describe("the bars section", () => {
  const browser = useChromium();

  const selectorEntries = (page: Page) => texts(page, "#bar-selector-list .bar-option");

  async function saveBarForm(page: Page, name: string, location = "") {
    await page.fill("#bar-form-name", name);
    await page.fill("#bar-form-location", location);
    await page.click("#bar-form-save");
  }

  it("adds, renames and deletes bars, with the title bar's selector following", async () => {
    const { business, page } = await adminOn(browser, "settings");
    await expect
      .poll(() => page.locator("#bars-list").textContent())
      .toContain("No bars/locations yet");

    await page.click("text=+ Add Bar");
    await saveBarForm(page, "  ");
    await expect.poll(() => toastText(page)).toBe("Please enter a bar name");
    await saveBarForm(page, "Terrace");
    await expect.poll(() => toastText(page)).toBe("Bar created");
    await page.click("text=+ Add Bar");
    await saveBarForm(page, "<u>Cellar</u>", "Basement");
    await expect.poll(() => toastText(page)).toBe("Bar created");
    await expect.poll(() => selectorEntries(page)).toEqual(["🍻 Terrace", "🍻 <u>Cellar</u>"]);
    expect(squeezed(await texts(page, "#bars-list .team-row-name"))).toEqual([
      "Terrace No location",
      "<u>Cellar</u> Basement",
    ]);
    const [terrace, cellar] = await business.api<ServiceRecord[]>("GET", "/bars");
    expect(terrace.location).toBeNull();

    await page.click("#bar-selector-btn");
    await page.click(`[data-bar-id="${terrace.id}"]`);
    await expect.poll(() => page.locator("#bar-selector-label").textContent()).toBe("Terrace");

    await page.click(`#bars-list [data-action=edit-bar][data-bar-id="${terrace.id}"]`);
    expect(await page.locator("#bar-modal-title").textContent()).toBe("Edit Bar");
    expect(await page.inputValue("#bar-form-name")).toBe("Terrace");
    await saveBarForm(page, "Rooftop", "Top floor");
    await expect.poll(() => toastText(page)).toBe("Bar updated");
    await expect.poll(() => page.locator("#bar-selector-label").textContent()).toBe("Rooftop");
    expect(await selectorEntries(page)).toEqual(["🍻 Rooftop", "🍻 <u>Cellar</u>"]);
    expect(await page.locator("#bars-list .team-row-name").first().textContent()).toContain(
      "Top floor",
    );

    // The current bar deleted: the till moves to the bar that is left.
    await page.click(`#bars-list [data-action=delete-bar][data-bar-id="${terrace.id}"]`);
    await expect.poll(() => toastText(page)).toBe("Bar deleted");
    await expect.poll(() => selectorEntries(page)).toEqual(["🍻 <u>Cellar</u>"]);
    await expect
      .poll(() => page.locator("#bar-selector-label").textContent())
      .toBe("<u>Cellar</u>");
    expect(await page.evaluate(() => localStorage.getItem("zovavav_current_bar"))).toBe(cellar.id);
    expect(await business.api<ServiceRecord[]>("GET", "/bars")).toHaveLength(1);
  });

  it("keeps the form open with the service's reason when a renamed bar is gone", async () => {
    const { business, page } = await adminOn(browser, "settings");
    const bar = await business.addBar("Gone Soon");
    await page.click('.nav-item[data-page="pos"]');
    await page.click('.nav-item[data-page="settings"]');
    await page.click(`#bars-list [data-action=edit-bar][data-bar-id="${bar.id}"]`);
    await business.api("DELETE", `/bars/${bar.id}`);
    await saveBarForm(page, "Still Here");
    await expect.poll(() => toastText(page)).toMatch(/^Failed to update bar: .*not found/i);
    expect(await page.locator("#bar-modal").isVisible()).toBe(true);
  });
});
