import { beforeEach, expect, it } from "vitest";

import { setCustomers, setDrinks, setTabs } from "./list-state";
import { resetSettings } from "./settings";
import { describeWrite } from "./write-descriptions";

beforeEach(() => {
  resetSettings();
  setCustomers([
    { id: "jane", name: "Jane" },
    { id: "joe", name: "Joe" },
  ]);
  setDrinks([{ id: "beer", name: "Beer", price: 2.5 }]);
  setTabs([{ tab: { id: "t-joe", customer_id: "joe" }, customer_name: "Joe" }]);
});

// A tab opened offline is not listed yet; its opening write names its owner.
const waiting = [
  { path: "/customers/jane/open-tab", method: "POST", data: { id: "t-new" }, created: 0 },
];

it.each([
  ["/customers/jane/open-tab", "POST", {}, "Open a tab for Jane"],
  [
    "/tabs/t-joe/orders",
    "POST",
    { drink_id: "beer", quantity: 2 },
    "Add 2 × Beer to the tab of Joe",
  ],
  ["/tabs/t-new/orders", "POST", { drink_id: "beer" }, "Add 1 × Beer to the tab of Jane"],
  ["/tabs/t-joe/orders/o1", "DELETE", {}, "Remove an item from the tab of Joe"],
  [
    "/orders",
    "POST",
    { drink_id: "beer", quantity: 3, tab_id: "walk-in-1" },
    "Walk-in sale of 3 × Beer",
  ],
  ["/orders", "POST", { drink_id: "gone", tab_id: "t-joe" }, "Add 1 × a drink to the tab of Joe"],
  [
    "/payments",
    "POST",
    { tab_id: "t-new", amount: 12.5, payment_method: "airtel_money" },
    "Payment of $12.50 (airtel money) on the tab of Jane",
  ],
  ["/customers", "POST", { name: "Table 4" }, "New customer Table 4"],
  ["/drinks/beer/stock", "PUT", { stock: 7 }, "Set the stock of Beer to 7"],
])("%s %s", (path, method, body, text) => {
  expect(describeWrite(path, method, body, waiting)).toBe(text);
});
