import { describe, expect, it } from "vitest";

import { businessRow, planRow, tableBody, userRow } from "./table-rows";

const cells = (markup: string) => {
  const table = document.createElement("tbody");
  table.innerHTML = markup;
  return [...table.querySelectorAll("td")].map((cell) =>
    cell.textContent!.replace(/\s+/g, " ").trim(),
  );
};

describe("table rows", () => {
  it("shows markup from the service as text and passes ids unaltered", () => {
    const row = businessRow({
      id: 'x"><img src=x>',
      name: "<b>Evil</b>",
      owner_email: "<i>a@b</i>",
      plan_name: null,
      is_active: false,
    }).text;
    expect(cells(row)).toEqual(["<b>Evil</b>", "<i>a@b</i>", "None", "Suspended", "Edit Activate"]);
    const body = document.createElement("tbody");
    body.innerHTML = row;
    expect(body.querySelector("img")).toBeNull();
    expect(body.querySelector<HTMLElement>("[data-action=edit-business]")!.dataset.id).toBe(
      'x"><img src=x>',
    );
  });

  it("offers Suspend for an active business", () => {
    expect(cells(businessRow({ id: "1", name: "A", is_active: true }).text)).toEqual([
      "A",
      "-",
      "None",
      "Active",
      "Edit Suspend",
    ]);
  });

  it("lists a user without a name with a dash", () => {
    expect(
      cells(
        userRow({
          username: "kim",
          name: "",
          role: "<script>",
          business_id: "b",
          business_name: null,
        }).text,
      ),
    ).toEqual(["-", "@kim", "-", "<script>", "View Business"]);
  });

  it("shows plan limits and a missing billing period", () => {
    expect(
      cells(
        planRow({
          id: "p",
          name: "Pro",
          price: 29,
          billing_period: null,
          max_bars: 999,
          max_users: 5,
          max_drinks: 1000000,
          is_active: false,
        }).text,
      ),
    ).toEqual(["Pro", "$29", "monthly", "Unlimited", "5", "Unlimited", "Inactive", "Edit Delete"]);
  });

  it("draws the empty text, or nothing when a table has none", () => {
    expect(cells(tableBody([], userRow, 5, "No users found").text)).toEqual(["No users found"]);
    expect(tableBody([], userRow, 5, null).text).toBe("");
  });
});
