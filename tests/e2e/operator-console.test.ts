// The operator console against the real service: signing in and out,
// businesses, users, plans and the operator's password.
import { describe, expect, inject, it } from "vitest";

import { signInToken, unique } from "./accounts";
import { useChromium } from "./browser";
import {
  lastToast,
  openConsole,
  openSection,
  operatorApi,
  signedInConsole,
  signInOperator,
} from "./operator";

const browser = useChromium();

describe("operator sign-in", () => {
  it("refuses a wrong password and opens the dashboard for the right one", async () => {
    const page = await openConsole(browser());
    expect(await page.title()).toBe("Super Admin - Tapro");
    await signInOperator(page, "wrong-password");
    await expect.poll(() => lastToast(page)).toBe("Invalid credentials");
    expect(await page.locator("#sign-in-view").isVisible()).toBe(true);

    await signInOperator(page);
    await expect.poll(() => page.locator("#admin-name").textContent()).toBe("operator");
    expect(await page.locator("#admin-avatar").textContent()).toBe("O");
    expect(await page.locator(".nav-item.active").textContent()).toBe("Dashboard");

    // A stored token opens the dashboard at once; the name needs a sign-in.
    await page.reload();
    expect(await page.locator("#dashboard-view").isVisible()).toBe(true);
    expect(await page.locator("#admin-name").textContent()).toBe("Admin");
    expect(await page.locator("#admin-avatar").textContent()).toBe("A");

    const token = await page.evaluate(() => localStorage.getItem("superAdminToken"));
    await page.locator("[data-action=sign-out]").click();
    await expect.poll(() => page.locator("#sign-in-view").isVisible()).toBe(true);
    expect(await page.evaluate(() => localStorage.getItem("superAdminToken"))).toBeNull();
    // The service ended the token too: a copy of it opens nothing.
    const withOldToken = await fetch(`${inject("serviceUrl")}/super-admin/businesses`, {
      headers: { Authorization: `Bearer ${token}` },
    });
    expect(withOldToken.status).toBe(401);
  });

  it("signs the operator out when the service rejects the token", async () => {
    const page = await signedInConsole(browser());
    await page.evaluate(() => localStorage.setItem("superAdminToken", "no-such-token"));
    await openSection(page, "Businesses");
    await expect.poll(() => page.locator("#sign-in-view").isVisible()).toBe(true);
    expect(await lastToast(page)).toBe("Your session has ended - please sign in again");
    expect(await page.evaluate(() => localStorage.getItem("superAdminToken"))).toBeNull();
    await page.reload();
    expect(await page.locator("#sign-in-view").isVisible()).toBe(true);
  });

  it("drops a stored token whose life has ended", async () => {
    const page = await signedInConsole(browser());
    await page.evaluate(() => localStorage.setItem("superAdminTokenExpires", "1"));
    await page.reload();
    expect(await page.locator("#sign-in-view").isVisible()).toBe(true);
  });
});

describe("businesses", () => {
  it("refuses a business without an owner password or with a short one, then creates it", async () => {
    const page = await signedInConsole(browser());
    const name = `${unique("Night Owl")} <b>Bar</b>`;
    await openSection(page, "Businesses");
    await page.locator("[data-action=create-business]").click();
    await page.fill("#business-name", name);
    await page.click("#business-form button[type=submit]");
    await expect
      .poll(() => lastToast(page))
      .toBe("Set an initial password for the owner: no default owner password is configured");
    expect(await page.locator("#business-dialog").isVisible()).toBe(true);

    await page.fill("#business-password", "1234567");
    await page.click("#business-form button[type=submit]");
    await expect.poll(() => lastToast(page)).toBe("Password must be at least 8 characters");
    expect(await page.locator("#business-dialog").isVisible()).toBe(true);

    await page.fill("#business-password", "owner-pass-1");
    await page.click("#business-form button[type=submit]");
    await expect.poll(() => lastToast(page)).toBe("Business created");
    expect(await page.locator("#business-dialog").isVisible()).toBe(false);

    // Shown as text, and the owner's made-up address is the joined name.
    const row = page.locator("#business-rows tr", { hasText: name });
    await expect.poll(() => row.count()).toBe(1);
    const email = `${name.toLowerCase().replace(/\s+/g, "")}@tapro.invalid`;
    expect(await row.locator("td").nth(1).textContent()).toBe(email);
    expect(await row.locator("td b").count()).toBe(0);
    await expect(signInToken({ username: email, password: "owner-pass-1" })).resolves.toBeTruthy();
  });

  it("gives a new owner the default password set in Settings", async () => {
    const page = await signedInConsole(browser());
    await page.locator(".profile").click();
    await page.fill("#default-owner-password", "default-pass-1");
    await openSection(page, "Businesses");
    await page.locator("[data-action=create-business]").click();
    const owner = `${unique("owner")}@example.com`;
    await page.fill("#business-name", unique("Default Bar"));
    await page.fill("#business-email", owner);
    await page.click("#business-form button[type=submit]");
    await expect.poll(() => lastToast(page)).toBe("Business created");
    await expect(
      signInToken({ username: owner, password: "default-pass-1" }),
    ).resolves.toBeTruthy();
  });

  it("suspends and activates a business, searches, and reports a refused change", async () => {
    const name = unique("Suspend Me");
    await operatorApi("POST", "/super-admin/businesses", {
      name,
      owner_email: `${unique("o")}@example.com`,
      owner_password: "owner-pass-1",
      plan_id: null,
    });
    const page = await signedInConsole(browser());
    await openSection(page, "Businesses");
    const row = page.locator("#business-rows tr", { hasText: name });
    // The section's load clears the search box when its list arrives: search once it has.
    await expect.poll(() => row.count()).toBe(1);
    await page.fill("#business-search", name.toUpperCase());
    await expect.poll(() => page.locator("#business-rows tr").count()).toBe(1);

    await row.locator("[data-action=toggle-business]").click();
    await expect.poll(() => lastToast(page)).toBe("Business suspended");
    await expect.poll(() => row.locator(".badge").textContent()).toBe("Suspended");
    await row.locator("[data-action=toggle-business]").click();
    await expect.poll(() => lastToast(page)).toBe("Business activated");
    await expect.poll(() => row.locator(".badge").textContent()).toBe("Active");

    // A plan deleted after the drop-down was drawn: the service refuses it.
    const plan = await operatorApi<{ id: string }>("POST", "/super-admin/plans", {
      name: unique("Gone"),
      price: 1,
    });
    await row.locator("[data-action=edit-business]").click();
    await expect.poll(() => page.locator("#business-dialog").isVisible()).toBe(true);
    await expect
      .poll(() => page.locator(`#business-plan option[value="${plan.id}"]`).count())
      .toBe(1);
    await page.selectOption("#business-plan", plan.id);
    await operatorApi("DELETE", `/super-admin/plans/${plan.id}`);
    await page.click("#business-form button[type=submit]");
    await expect
      .poll(() => lastToast(page))
      .toBe("Failed to update the business: Field plan_id names no plan");
    expect(await page.locator("#business-dialog").isVisible()).toBe(true);
  });
});

describe("users", () => {
  it("lists every business's users and leads to their business", async () => {
    const page = await signedInConsole(browser());
    await openSection(page, "All Users");
    const admin = inject("demoAdmin").username;
    const row = page.locator("#user-rows tr", { hasText: `@${admin}` });
    // The section's load clears the search box when its list arrives: search once it has.
    await expect.poll(() => row.count()).toBe(1);
    await page.fill("#user-search", admin);
    await expect.poll(() => row.count()).toBe(1);
    expect(await row.locator("td").nth(2).textContent()).toBe("Demo Bar");
    await row.locator("[data-action=view-business]").click();
    await expect.poll(() => page.locator("#business-dialog").isVisible()).toBe(true);
    expect(await page.inputValue("#business-name")).toBe("Demo Bar");
    expect(await page.locator(".nav-item.active").count()).toBe(0);
  });
});

describe("plans", () => {
  it("creates, edits, assigns and deletes a plan", async () => {
    const page = await signedInConsole(browser());
    const name = unique("Pro Plus");
    await openSection(page, "Plans");
    await page.locator("[data-action=create-plan]").click();
    expect(await page.inputValue("#plan-price")).toBe("29");
    expect(await page.inputValue("#plan-bars")).toBe("2");
    await page.fill("#plan-name", name);
    await page.fill("#plan-bars", "");
    await page.fill("#plan-drinks", "1000000");
    await page.click("#plan-form button[type=submit]");
    await expect.poll(() => lastToast(page)).toBe("Plan saved");
    const row = page.locator("#plan-rows tr", { hasText: name });
    await expect
      .poll(async () => (await row.locator("td").allTextContents()).slice(1, 7))
      .toEqual(["$29", "monthly", "Unlimited", "5", "Unlimited", "Active"]);

    await row.locator("[data-action=edit-plan]").click();
    await expect.poll(() => page.inputValue("#plan-name")).toBe(name);
    expect(await page.inputValue("#plan-bars")).toBe("");
    await page.fill("#plan-price", "35.5");
    await page.selectOption("#plan-billing", "yearly");
    await page.click("#plan-form button[type=submit]");
    await expect
      .poll(async () => (await row.locator("td").allTextContents()).slice(1, 3))
      .toEqual(["$35.5", "yearly"]);

    // Assigned to a business; choosing "No Plan" later keeps it.
    const businessName = unique("Plan Bar");
    await operatorApi("POST", "/super-admin/businesses", {
      name: businessName,
      owner_email: `${unique("o")}@example.com`,
      owner_password: "owner-pass-1",
      plan_id: null,
    });
    await openSection(page, "Businesses");
    const business = page.locator("#business-rows tr", { hasText: businessName });
    await business.locator("[data-action=edit-business]").click();
    await expect
      .poll(() => page.locator("#business-plan option", { hasText: name }).count())
      .toBe(1);
    expect(await page.locator("#business-plan option", { hasText: name }).textContent()).toBe(
      `${name} - $35.5/mo`,
    );
    await page.selectOption("#business-plan", { label: `${name} - $35.5/mo` });
    await page.click("#business-form button[type=submit]");
    await expect.poll(() => lastToast(page)).toBe("Business updated");
    await expect.poll(() => business.locator("td").nth(2).textContent()).toBe(name);
    await business.locator("[data-action=edit-business]").click();
    await expect.poll(() => page.inputValue("#business-plan")).not.toBe("");
    await page.selectOption("#business-plan", "");
    await page.click("#business-form button[type=submit]");
    await expect.poll(() => lastToast(page)).toBe("Business updated");
    expect(await business.locator("td").nth(2).textContent()).toBe(name);

    await openSection(page, "Plans");
    await row.locator("[data-action=delete-plan]").click();
    await expect.poll(() => lastToast(page)).toBe("Plan deleted");
    await expect.poll(() => row.count()).toBe(0);
  });
});

describe("operator password", () => {
  it("checks the fields, then shows the service's refusal", async () => {
    const page = await signedInConsole(browser());
    await page.locator(".profile").click();
    const cases: Array<[string, string, string, string]> = [
      ["", "newpass1", "newpass1", "Please fill all fields"],
      ["x", "newpass1", "newpass2", "Passwords do not match"],
      ["x", "short", "short", "Password must be at least 6 characters"],
      ["not-the-password", "newpass1", "newpass1", "Current password is incorrect"],
    ];
    for (const [current, replacement, confirmation, toast] of cases) {
      await page.fill("#current-password", current);
      await page.fill("#new-password", replacement);
      await page.fill("#confirm-password", confirmation);
      await page.click("#password-form button[type=submit]");
      await expect.poll(() => lastToast(page)).toBe(toast);
    }
  });
});
