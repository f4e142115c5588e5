import { beforeEach, describe, expect, it } from "vitest";

import type { TabOrders } from "../core/pending-overlay";
import { balanceText, renderTabDetailsModal } from "./tab-details-view";
import { currentTabOrders } from "./tab-state";

const details = (total: number, paid: number, orders: TabOrders["orders"] = []): TabOrders => ({
  tab: {
    id: "t1",
    status: "open",
    total_amount: total,
    paid_amount: paid,
    opened_at: "2026-06-10T21:05:00Z",
  },
  customer_name: "ann",
  orders,
});

const text = (selector: string) =>
  [...document.querySelectorAll(selector)].map((element) => element.textContent!.trim());

beforeEach(() => {
  document.body.innerHTML = `<div id="tab-details-modal-body"></div>`;
});

describe("the tab details modal", () => {
  it.each([
    [1200, "-$12.00"],
    [-500, "$5.00"],
    [0, "$0.00"],
  ])("shows a balance of %i cents as %s", (cents, shown) => {
    expect(balanceText(cents)).toBe(shown);
  });

  it("draws the head, the figures and the empty list", () => {
    renderTabDetailsModal(undefined, details(30, 18));
    expect(text(".details-avatar, .details-name, .details-status, .details-opened div")).toEqual([
      "A",
      "ann",
      "open",
      "Opened",
      "2026-06-10",
    ]);
    expect(text(".payment-row span:last-child")).toEqual(["$30.00", "$18.00", "-$12.00"]);
    expect(text(".details-orders")).toEqual(["No items in this tab"]);
  });

  it("reads an order nested under `order` and a plain order alike", () => {
    const orders = [
      {
        order: { id: "o1", tab_id: "t1", drink_id: "d1", quantity: 1, unit_price: 4.5 },
        drink_name: "Ale",
      },
      { id: "o2", tab_id: "t1", drink_id: "d2", quantity: 3, unit_price: 2.1, drink_name: "Cola" },
    ] as unknown as TabOrders["orders"];
    renderTabDetailsModal(undefined, details(10.8, 0, orders));
    expect(currentTabOrders).toBe(orders);
    expect(text(".details-order-name div")).toEqual(["Ale", "$4.50 each", "Cola", "$2.10 each"]);
    expect(text(".qty-value")).toEqual(["1", "3"]);
    expect(text(".details-order-price")).toEqual(["$4.50", "$6.30"]);
    const removals = document.querySelectorAll<HTMLElement>("[data-action=remove-order]");
    expect([...removals].map((button) => button.dataset.orderId)).toEqual(["o1", "o2"]);
  });
});
