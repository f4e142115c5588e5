import { beforeEach, describe, expect, it } from "vitest";

import type { TabOrders } from "../core/pending-overlay";
import {
  addSplitPerson,
  closeSplitTabModal,
  confirmSplitTab,
  removeSplitPerson,
  showSplitTabModal,
} from "./split-bill";
import { setCurrentTab, setCurrentTabData, setCurrentTabOrders } from "./tab-state";

const TAB: TabOrders = {
  tab: { id: "t1", status: "open", total_amount: 100, paid_amount: 40 },
  customer_name: "Ann",
  orders: [{ order: { id: "o1", tab_id: "t1", drink_id: "d1", quantity: 1, unit_price: 100 } }],
};

const text = (selector: string) => document.querySelector(selector)?.textContent?.trim();
const headings = () =>
  [...document.querySelectorAll(".split-person strong")].map((h) => h.textContent);
const confirmDisabled = () =>
  (document.getElementById("split-confirm-btn") as HTMLButtonElement).disabled;

function type(shares: string[]): void {
  while (document.querySelectorAll(".split-amount").length < shares.length) addSplitPerson();
  document.querySelectorAll<HTMLInputElement>(".split-amount").forEach((field, index) => {
    field.value = shares[index] ?? "";
    field.dispatchEvent(new Event("input", { bubbles: true }));
  });
}

beforeEach(() => {
  document.body.innerHTML = `<div id="toast-container"></div>`;
  setCurrentTab("t1");
  setCurrentTabData(TAB);
  setCurrentTabOrders(TAB.orders);
});

describe("the split bill modal", () => {
  it("refuses a tab without orders", () => {
    setCurrentTabOrders([]);
    showSplitTabModal();
    expect(document.getElementById("split-tab-modal")).toBeNull();
    expect(text(".toast-message")).toBe("No items to split");
  });

  it("asks for the whole total, whatever was paid, starting with two persons", () => {
    showSplitTabModal();
    expect(text("#split-tab-modal .modal-body p")).toBe(
      "Enter custom amounts for each person. The total is $100.00",
    );
    expect(headings()).toEqual(["Person 1", "Person 2"]);
    expect(document.getElementById("split-check")!.hidden).toBe(true);
    expect(confirmDisabled()).toBe(false);
  });

  it("never gives a person number twice, and only later persons can be removed", () => {
    showSplitTabModal();
    addSplitPerson();
    addSplitPerson();
    removeSplitPerson(3);
    removeSplitPerson(1);
    addSplitPerson();
    expect(headings()).toEqual(["Person 1", "Person 2", "Person 4", "Person 5"]);
    expect(document.querySelectorAll("[data-action=remove-person]")).toHaveLength(2);
  });

  it.each([
    {
      shares: ["33.33", "33.33", "33.34"],
      line: "✅ Split is balanced. Remaining: $0.00",
      off: false,
    },
    { shares: ["33.33", "33.33", "33.33"], line: "⚠️ $0.01 remaining to allocate", off: true },
    { shares: ["60", "50", "-10"], line: "❌ Over by $10.00", off: true },
  ])("checks $shares as it is typed", ({ shares, line, off }) => {
    showSplitTabModal();
    type(shares);
    expect(text("#split-check")).toBe(line);
    expect(confirmDisabled()).toBe(off);
  });

  it.each([
    { shares: ["50", "49.99"], toast: "Split amounts must equal the total" },
    { shares: ["100", "0"], toast: "Need at least 2 people with amounts" },
  ])("keeps the modal open when confirming $shares", ({ shares, toast }) => {
    showSplitTabModal();
    type(shares);
    confirmSplitTab();
    expect(text(".toast-message")).toBe(toast);
    expect(document.getElementById("split-tab-modal")).not.toBeNull();
  });

  it("is removed when closed, forgetting its persons", () => {
    showSplitTabModal();
    addSplitPerson();
    closeSplitTabModal();
    expect(document.getElementById("split-tab-modal")).toBeNull();
    showSplitTabModal();
    expect(headings()).toEqual(["Person 1", "Person 2"]);
  });
});
