import { beforeAll, beforeEach, describe, expect, it } from "vitest";

import type { TabOrders } from "../core/pending-overlay";
import { settings } from "../core/settings";
import { populatePaymentModal, selectPaymentMethod, showSplitPaymentForm } from "./payment-form";
import { handlePayment, setupPayments } from "./payment-modal";
import { setCurrentTab } from "./tab-state";

const tab = (total: number, paid?: number, customer_name?: string): TabOrders => ({
  tab: { id: "t1", status: "open", total_amount: total, paid_amount: paid },
  customer_name,
  orders: [],
});

const text = (id: string) => document.getElementById(id)!.textContent;
const amount = () => (document.getElementById("payment-amount") as HTMLInputElement).value;
const selected = () =>
  [...document.querySelectorAll<HTMLElement>(".payment-method.selected")].map(
    (option) => option.dataset.method,
  );

beforeAll(() => {
  document.body.innerHTML = `
    <div id="payment-modal" class="modal">
      <h3 id="payment-modal-title"></h3><button class="modal-close">×</button>
      <div id="payment-modal-body"></div><div id="payment-modal-footer"></div>
    </div>
    <div id="toast-container"></div>`;
  setupPayments();
});

beforeEach(() => {
  settings.paymentMethods = ["cash", "card", "airtel_money"];
});

describe("the payment modal", () => {
  it.each([
    { data: tab(30, 10, "bob"), due: "$30.00", paid: "$10.00", balance: "$20.00", field: "20.00" },
    { data: tab(12.5), due: "$12.50", paid: "$0.00", balance: "$12.50", field: "12.50" },
    { data: tab(20, 25), due: "$20.00", paid: "$25.00", balance: "$-5.00", field: "-5.00" },
  ])("offers the balance of a tab of $data.tab.total_amount", ({ data, ...shown }) => {
    populatePaymentModal(data);
    expect(text("payment-modal-title")).toBe("💰 Process Payment");
    expect(text("payment-total-due")).toBe(shown.due);
    expect(text("payment-already-paid")).toBe(shown.paid);
    expect(text("payment-balance")).toBe(shown.balance);
    expect(amount()).toBe(shown.field);
  });

  it("names the customer, or Unknown, with the avatar letter", () => {
    populatePaymentModal(tab(1, 0, "bob"));
    expect([text("payment-customer-name"), text("payment-avatar")]).toEqual(["bob", "B"]);
    populatePaymentModal(tab(1));
    expect([text("payment-customer-name"), text("payment-avatar")]).toEqual(["Unknown", "U"]);
  });

  it("selects the first enabled method, and one option at a time", () => {
    settings.paymentMethods = ["card", "airtel_money"];
    populatePaymentModal(tab(10));
    expect(selected()).toEqual(["card"]);
    selectPaymentMethod("airtel_money");
    expect(selected()).toEqual(["airtel_money"]);
  });

  it("shows a split payment's share, in cash even when cash is not offered", () => {
    settings.paymentMethods = ["card"];
    showSplitPaymentForm({ tabId: "t1", index: 1, amount: 33.3, count: 3, name: "Person 2" });
    expect(text("payment-modal-title")).toBe("Payment 2 of 3 - Person 2");
    expect(text("payment-total-due")).toBe("$33.30");
    expect(text("payment-already-paid")).toBe("$0.00");
    expect(amount()).toBe("33.30");
    expect(selected()).toEqual([]);
  });

  it.each(["", "0", "-5", "abc"])(
    "refuses the amount %j before sending anything",
    async (typed) => {
      setCurrentTab("t1");
      populatePaymentModal(tab(10));
      (document.getElementById("payment-amount") as HTMLInputElement).value = typed;
      expect(await handlePayment()).toBe(false);
      expect(text("toast-container")).toContain("Invalid amount");
    },
  );

  it("refuses to pay without a current tab", async () => {
    setCurrentTab(null);
    expect(await handlePayment()).toBe(false);
    expect(text("toast-container")).toContain("No tab selected");
  });
});
