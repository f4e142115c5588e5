import { afterEach, describe, expect, it } from "vitest";

import type { SafeHtml } from "../core/html";
import { resetSettings, settings } from "../core/settings";
import type { WalkInCartLine } from "../records/walk-in";
import {
  generateReceiptHTML,
  generateWalkInReceiptHTML,
  type ReceiptData,
  type ReceiptDetails,
} from "./receipt-markup";
import type { OrderEntry } from "./tab-state";

afterEach(resetSettings);

// 5 March 2025, 21:07:30 on the device's clock.
const NOW = new Date(2025, 2, 5, 21, 7, 30);

const details: ReceiptDetails = {
  staffName: "Ann",
  businessName: "Blue Bar",
  businessAddress: "1 Lake Road",
  businessEmail: "hello@blue.example",
  businessPhone: "+265 111",
};

const entry = (name: string | undefined, quantity: number, unitPrice: number): OrderEntry => ({
  order: { id: `o-${name}`, tab_id: "t1", drink_id: `d-${name}`, quantity, unit_price: unitPrice },
  drink_name: name,
});

const tab = (changes: Partial<ReceiptData>): ReceiptData => ({
  ...details,
  items: [],
  paid: 0,
  customerName: "Joe",
  ...changes,
});

const cartLine = (name: string, price: number, quantity: number): WalkInCartLine => ({
  id: `walkin-${name}`,
  drink_id: `d-${name}`,
  drink_name: name,
  price,
  quantity,
});

const texts = (root: Element, selector: string) =>
  [...root.querySelectorAll(selector)].map((node) => node.textContent!.replace(/\s+/g, " ").trim());

// The receipt as the reader sees it, part by part.
function read(markup: SafeHtml) {
  const root = document.createElement("div");
  root.innerHTML = markup.text;
  const info = root.querySelector(".receipt-info")!;
  return {
    business: texts(root, ".receipt-business")[0],
    info: info.innerHTML
      .split(/<br\s*\/?>/)
      .map((line) => line.replace(/\s+/g, " ").trim())
      .filter(Boolean),
    meta: texts(root, ".receipt-meta > div"),
    items: [...root.querySelectorAll(".receipt-item")].map((row) => texts(row, "span")),
    totals: [...root.querySelectorAll(".receipt-total-row")].map((row) => texts(row, "span")),
    grandTotal: texts(root, ".receipt-grand-total span"),
    footer: texts(root, ".receipt-footer > div"),
  };
}

describe("tab receipt", () => {
  it.each([
    {
      case: "two orders, nothing paid before",
      data: tab({ items: [entry("Beer", 2, 3), entry("Wine", 1, 4.5)] }),
      items: [
        ["Beer", "x2", "$6.00"],
        ["Wine", "x1", "$4.50"],
      ],
      totals: [
        ["Subtotal:", "$10.50"],
        ["TOTAL:", "$10.50"],
      ],
    },
    {
      case: "second payment of a split of 100 into 60 and 40",
      data: tab({ paid: 60, splitPayment: { index: 1, amount: 40, count: 2 } }),
      items: [["Split Payment 2 of 2", "1", "$40.00"]],
      totals: [
        ["Subtotal:", "$40.00"],
        ["Paid:", "$60.00"],
        ["Change:", "$20.00"],
        ["TOTAL:", "$40.00"],
      ],
    },
    {
      case: "no orders: the amount paid as one line",
      data: tab({ paid: 25 }),
      items: [["Payment", "1", "$25.00"]],
      totals: [
        ["Subtotal:", "$25.00"],
        ["Paid:", "$25.00"],
        ["TOTAL:", "$25.00"],
      ],
    },
    {
      case: "cents summed exactly: 0.70 + 0.10 paid with 0.80 leaves no change",
      data: tab({ items: [entry("Shot", 1, 0.7), entry("Ice", 1, 0.1)], paid: 0.8 }),
      items: [
        ["Shot", "x1", "$0.70"],
        ["Ice", "x1", "$0.10"],
      ],
      totals: [
        ["Subtotal:", "$0.80"],
        ["Paid:", "$0.80"],
        ["TOTAL:", "$0.80"],
      ],
    },
    {
      case: "a plain order carrying its name, and an order without a name",
      data: tab({
        items: [
          {
            id: "o1",
            tab_id: "t1",
            drink_id: "d1",
            quantity: 3,
            unit_price: 1.1,
            drink_name: "Cola",
          },
          entry(undefined, 1, 2),
        ],
      }),
      items: [
        ["Cola", "x3", "$3.30"],
        ["Item", "x1", "$2.00"],
      ],
      totals: [
        ["Subtotal:", "$5.30"],
        ["TOTAL:", "$5.30"],
      ],
    },
  ])("$case", ({ data, items, totals }) => {
    const receipt = read(generateReceiptHTML(data, NOW));
    expect(receipt.items).toEqual(items);
    expect(receipt.totals).toEqual(totals);
  });

  it("heads with the business, then number, date, customer and staff; the date again at the foot", () => {
    const receipt = read(generateReceiptHTML(tab({}), NOW));
    expect(receipt.business).toBe("Blue Bar");
    expect(receipt.info).toEqual(["1 Lake Road", "hello@blue.example", "Tel: +265 111"]);
    expect(receipt.meta).toEqual([
      `Receipt #: ${String(NOW.getTime()).slice(-6)}`,
      "Date: 05/03/25 21:07",
      "Customer: Joe",
      "Staff: Ann",
    ]);
    expect(receipt.footer).toEqual(["Thank you for visiting!", "Please come again", "05/03/25"]);
  });

  it("takes the device's clock whatever the business time zone", () => {
    settings.timezone = "Pacific/Kiritimati";
    expect(read(generateReceiptHTML(tab({}), NOW)).meta[1]).toBe("Date: 05/03/25 21:07");
  });

  it("escapes names that hold markup", () => {
    const name = `<img src=x onerror="alert(1)">`;
    const markup = generateReceiptHTML(
      tab({ customerName: name, items: [entry(name, 1, 1)], businessName: name }),
      NOW,
    );
    expect(markup.text).not.toContain("<img");
    const receipt = read(markup);
    expect(receipt.meta[2]).toBe(`Customer: ${name}`);
    expect(receipt.items[0][0]).toBe(name);
    expect(receipt.business).toBe(name);
  });
});

describe("defaults for empty values", () => {
  const empty: ReceiptDetails = {
    staffName: "",
    businessName: "",
    businessAddress: "",
    businessEmail: "",
    businessPhone: "",
  };

  it.each([
    ["tab", read(generateReceiptHTML(tab({ ...empty, customerName: "" }), NOW)), "Tapro Bar"],
    ["walk-in", read(generateWalkInReceiptHTML([], 0, "cash", empty, NOW)), "Tapro"],
  ])("%s receipt", (_layout, receipt, business) => {
    expect(receipt.business).toBe(business);
    expect(receipt.info).toEqual(["Main Street, City", "Tel: +265 999 999 999"]);
    expect(receipt.meta).toContain("Staff: POS");
  });

  it("names an unknown customer", () => {
    expect(read(generateReceiptHTML(tab({ customerName: "" }), NOW)).meta).toContain(
      "Customer: Unknown",
    );
  });
});

describe("walk-in receipt", () => {
  // 2 × 5.00 + 1 × 2.50 = 12.50
  const cart = [cartLine("Beer", 5, 2), cartLine("Crisps", 2.5, 1)];

  it.each([
    [20, "cash", "💵 Cash", "$20.00", "$7.50"],
    [10, "cash", "💵 Cash", "$10.00", "$-2.50"],
    [12.5, "card", "💳 Card", "$12.50", "$0.00"],
    [15, "airtel_money", "📱 Airtel Money", "$15.00", "$2.50"],
  ])("paid %s by %s", (amount, method, label, shownAmount, change) => {
    const receipt = read(generateWalkInReceiptHTML(cart, amount, method, details, NOW));
    expect(receipt.items).toEqual([
      ["Beer", "x2", "$10.00"],
      ["Crisps", "x1", "$2.50"],
    ]);
    expect(receipt.totals).toEqual([
      ["TOTAL:", "$12.50"],
      ["Payment:", label],
      ["Amount:", shownAmount],
      ["Change:", change],
    ]);
  });

  it("is typed a walk-in sale, with the logo space above the business", () => {
    const markup = generateWalkInReceiptHTML(cart, 20, "cash", details, NOW);
    expect(read(markup).meta.slice(1)).toEqual([
      "Date: 05/03/25 21:07",
      "Type: Walk-in Sale",
      "Staff: Ann",
    ]);
    expect(markup.text).toMatch(/receipt-logo[\s\S]*receipt-business/);
  });
});
