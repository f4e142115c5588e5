import "fake-indexeddb/auto";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { logout } from "../core/sign-out";

import {
  PRINT_DELAY_MS,
  printTabReceipt,
  printWalkInReceipt,
  setupReceiptPreview,
  walkInPaymentMode,
} from "./receipt-preview";
import { setCurrentTab, setCurrentTabData } from "./tab-state";

const cart = [{ id: "walkin-1", drink_id: "d1", drink_name: "Beer", price: 5, quantity: 2 }];
const tabData = {
  tab: { id: "t1", total_amount: 100, paid_amount: 60 },
  customer_name: "Joe",
  orders: [],
};

const modal = () => document.getElementById("receipt-modal")!;
// `showModal` opens the modal once its preparers, if any, have run.
const isOpen = async () => {
  await Promise.resolve();
  return modal().classList.contains("open");
};
const receiptText = () => document.getElementById("receipt-preview")!.textContent ?? "";
const toast = () => document.querySelector(".toast-message")?.textContent;
const button = (action: string) =>
  modal().querySelector<HTMLButtonElement>(`[data-action="${action}"]`)!;

// An answer the test gives when it likes.
function deferredPay() {
  let answer!: (paid: boolean) => void;
  const pay = vi.fn(() => new Promise<boolean>((resolve) => (answer = resolve)));
  return { pay, answer: (paid: boolean) => answer(paid) };
}

beforeEach(() => {
  vi.useFakeTimers();
  window.print = vi.fn();
  document.body.innerHTML = `
    <div class="modal" id="receipt-modal">
      <div class="modal-dialog">
        <div class="modal-header">
          <h3 id="receipt-modal-title">Receipt</h3>
          <button type="button" class="modal-close" data-close-modal="receipt">×</button>
        </div>
        <div class="modal-body" id="receipt-modal-body"></div>
        <div class="modal-footer" id="receipt-modal-footer"></div>
      </div>
    </div>
    <div id="toast-container"></div>`;
  setupReceiptPreview();
});

afterEach(() => {
  button("cancel").click();
  setCurrentTab(null);
  setCurrentTabData(null);
  vi.useRealTimers();
});

describe("receipt preview", () => {
  it("is titled and offers Cancel and Print & Pay", () => {
    expect(document.getElementById("receipt-modal-title")!.textContent).toBe("🖨️ Print Receipt");
    expect(button("print").textContent!.trim()).toBe("🖨️ Print & Pay");
    expect(button("cancel").textContent).toBe("Cancel");
  });

  it("pays once on a double press, then prints 300 ms after the payment", async () => {
    const { pay, answer } = deferredPay();
    printWalkInReceipt(cart, 20, "cash", pay);
    expect(await isOpen()).toBe(true);
    expect(walkInPaymentMode).toBe(true);
    expect(receiptText()).toContain("Type: Walk-in Sale");

    button("print").click();
    button("print").click();
    expect(button("print").disabled).toBe(true);
    expect(await isOpen()).toBe(false);
    await vi.runAllTimersAsync();
    expect(window.print).not.toHaveBeenCalled();

    answer(true);
    await vi.advanceTimersByTimeAsync(PRINT_DELAY_MS - 1);
    expect(window.print).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(window.print).toHaveBeenCalledTimes(1);
    expect(pay).toHaveBeenCalledTimes(1);
    expect(button("print").disabled).toBe(false);
    expect(walkInPaymentMode).toBe(false);
  });

  it("prints nothing when the payment fails", async () => {
    const { pay, answer } = deferredPay();
    printWalkInReceipt(cart, 0, "cash", pay);
    button("print").click();
    answer(false);
    await vi.runAllTimersAsync();
    expect(window.print).not.toHaveBeenCalled();
    expect(walkInPaymentMode).toBe(false);
  });

  it.each(["cancel", "×"])(
    "closed by %s, it pays nothing and the next preview pays its own flow",
    async (closer) => {
      const walkInPay = vi.fn(() => Promise.resolve(true));
      printWalkInReceipt(cart, 20, "cash", walkInPay);
      if (closer === "cancel") button("cancel").click();
      else modal().querySelector<HTMLElement>(".modal-close")!.click();
      expect(walkInPaymentMode).toBe(false);

      setCurrentTab("t1");
      setCurrentTabData(tabData);
      const tabPay = vi.fn(() => Promise.resolve(true));
      printTabReceipt(null, tabPay);
      expect(walkInPaymentMode).toBe(false);
      button("print").click();
      await vi.runAllTimersAsync();
      expect(walkInPay).not.toHaveBeenCalled();
      expect(tabPay).toHaveBeenCalledTimes(1);
      expect(window.print).toHaveBeenCalledTimes(1);
    },
  );

  it("shows the split payment in progress", async () => {
    setCurrentTab("other");
    setCurrentTabData(tabData);
    const split = { tabId: "t1", index: 1, amount: 40, count: 2, name: "Sue" };
    printTabReceipt(split, vi.fn());
    expect(await isOpen()).toBe(true);
    expect(receiptText()).toContain("Split Payment 2 of 2");
    expect(receiptText()).toContain("Customer: Joe");
  });

  it.each([
    ["no current tab", null, tabData],
    ["no tab data loaded", "t1", null],
    ["data of another tab", "t2", tabData],
  ])("refuses with %s", async (_case, tabId, data) => {
    setCurrentTab(tabId);
    setCurrentTabData(data);
    printTabReceipt(null, vi.fn());
    expect(toast()).toBe("No tab selected");
    expect(await isOpen()).toBe(false);
  });

  it("is closed and emptied at sign-out, leaving nothing to pay or print", async () => {
    // The local store's clearing runs on real timers.
    vi.useRealTimers();
    const pay = vi.fn(() => Promise.resolve(true));
    printWalkInReceipt(cart, 20, "cash", pay);
    expect(await isOpen()).toBe(true);
    await logout();
    expect(await isOpen()).toBe(false);
    expect(receiptText()).toBe("");
    expect(walkInPaymentMode).toBe(false);
    button("print").click();
    expect(pay).not.toHaveBeenCalled();
  });
});
