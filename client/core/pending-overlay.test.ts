import { describe, expect, it } from "vitest";

import type { TabListEntry } from "../records/tab";
import {
  overlayCustomers,
  overlayDrinks,
  overlayTabOrders,
  overlayTabs,
  type OverlayContext,
  type PendingWrite,
  type TabOrders,
} from "./pending-overlay";

const drinks = [
  { id: "beer", name: "Beer", price: 2.5, stock: 10 },
  { id: "shot", name: "Shot", price: 0.1, stock: 10 },
];
const ctx: OverlayContext = {
  drinks,
  customers: [{ id: "jane", name: "Jane" }],
  barId: null,
  userName: "Ann",
};
const tabOf = (id: string, total: number, paid = 0, pinned = false): TabListEntry => ({
  id,
  tab: { id, customer_id: "joe", status: "open", total_amount: total, paid_amount: paid, pinned },
  customer_name: "Joe",
});

let clock = 1_000;
const write = (method: string, path: string, data: object = {}): PendingWrite => ({
  method,
  path,
  data,
  created: (clock += 1000),
  userId: "u1",
});

// A night offline: a tab opened here takes orders and a payment; an
// existing tab takes an order by the walk-in path of a replayed tab order.
const night = [
  write("POST", "/customers/jane/open-tab", { id: "new", customer_id: "jane" }),
  write("POST", "/tabs/new/orders", { id: "o1", drink_id: "beer", quantity: 2 }),
  write("POST", "/orders", { id: "o2", drink_id: "shot", quantity: 3, tab_id: "old" }),
  write("POST", "/orders", { id: "o3", drink_id: "beer", quantity: 1, tab_id: "walk-in" }),
  write("POST", "/payments", { id: "p1", tab_id: "new", amount: 2 }),
];

describe("the tab list with waiting writes", () => {
  it("shows a tab opened offline, its orders and payments, and orders on existing tabs", () => {
    const shown = overlayTabs([tabOf("pinned", 1, 0, true), tabOf("old", 10)], night, ctx);
    expect(shown.map((entry) => entry.tab.id)).toEqual(["pinned", "new", "old"]);
    const opened = shown[1];
    expect(opened).toMatchObject({
      customer_name: "Jane",
      unpaid_balance: 3,
      tab: { status: "open", total_amount: 5, paid_amount: 2, opened_by: "u1" },
    });
    // 10 + 3 × 0.10 in exact hundredths, not 10.299999…
    expect(shown[2].tab.total_amount).toBe(10.3);
  });

  it("closes a tab that the waiting payments cover", () => {
    const paying = [...night, write("POST", "/payments", { tab_id: "new", amount: 3 })];
    const opened = overlayTabs([], paying, ctx).find((entry) => entry.tab.id === "new")!;
    expect(opened.tab).toMatchObject({ status: "paid", paid_amount: 5 });
    expect(opened.tab.closed_at).toEqual(expect.any(String));
  });

  it("leaves out a tab opened for another bar than the one shown", () => {
    const elsewhere = [write("POST", "/customers/jane/open-tab", { id: "t", bar_id: "bar-2" })];
    expect(overlayTabs([], elsewhere, { ...ctx, barId: "bar-1" })).toEqual([]);
    expect(overlayTabs([], elsewhere, ctx)).toHaveLength(1);
  });

  it("does not add a tab twice once the service lists it", () => {
    const shown = overlayTabs([tabOf("new", 0)], night.slice(0, 1), ctx);
    expect(shown).toHaveLength(1);
  });

  it("takes a removed order line off its tab", () => {
    const removal = [...night, write("DELETE", "/tabs/new/orders/o1")];
    const opened = overlayTabs([], removal, ctx).find((entry) => entry.tab.id === "new")!;
    expect(opened.tab.total_amount).toBe(0);
  });
});

describe("the drinks list with waiting writes", () => {
  it("takes tab orders from stock, and leaves walk-in lines to their own stock change", () => {
    const tabIds = new Set(["old", "new"]);
    const shown = overlayDrinks(drinks, night, ctx, tabIds);
    expect(shown.map((drink) => drink.stock)).toEqual([8, 7]);
  });

  it.each([
    [
      "applies the difference to a change made against a known stock",
      { stock: 7, expected_stock: 10 },
      6,
    ],
    ["sets the stock without one", { stock: 4 }, 4],
  ])("%s", (_, body, stock) => {
    // A sale rung meanwhile (one beer) is not undone by the stock change.
    const sale = write("POST", "/tabs/old/orders", { id: "o", drink_id: "beer", quantity: 1 });
    const change = write("PUT", "/drinks/beer/stock", body);
    const [beer] = overlayDrinks(drinks, [sale, change], ctx, new Set(["old"]));
    expect(beer.stock).toBe(stock);
  });
});

describe("customers and tab orders with waiting writes", () => {
  it("adds a customer made offline and shows a change", () => {
    const shown = overlayCustomers(ctx.customers, [
      write("POST", "/customers", { id: "c2", name: "Table 4" }),
      write("PUT", "/customers/jane", { name: "Jane D" }),
    ]);
    expect(shown.map((customer) => customer.name)).toEqual(["Jane D", "Table 4"]);
  });

  it("answers the orders of a tab the service has not seen yet", () => {
    const answer = overlayTabOrders(null, "new", night, ctx)!;
    expect(answer.tab).toMatchObject({ id: "new", total_amount: 5, paid_amount: 2 });
    expect(answer.orders.map(({ order }) => [order.id, order.quantity, order.unit_price])).toEqual([
      ["o1", 2, 2.5],
    ]);
  });

  it("adds waiting orders to the service's answer and drops a waiting removal", () => {
    const base: TabOrders = {
      tab: tabOf("old", 5).tab,
      customer_name: "Joe",
      orders: [
        { order: { id: "x", tab_id: "old", drink_id: "beer", quantity: 2, unit_price: 2.5 } },
      ],
    };
    const answer = overlayTabOrders(
      base,
      "old",
      [...night, write("DELETE", "/tabs/old/orders/x")],
      ctx,
    )!;
    expect(answer.orders.map(({ order }) => order.id)).toEqual(["o2"]);
    expect(answer.tab.total_amount).toBe(0.3);
  });
});
