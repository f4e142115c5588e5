import { afterEach, describe, expect, it } from "vitest";
import { setBars } from "../core/list-state";
import { transferBody, type TransferChoices } from "./transfer-form";

const choices = (fields: Partial<TransferChoices>): TransferChoices => ({
  itemId: "item-1",
  quantity: 5,
  type: "transfer_to_bar",
  drinkId: "",
  notes: "",
  barId: "",
  price: "",
  ...fields,
});

afterEach(() => setBars([]));

describe("transfer body", () => {
  it.each([[{ itemId: "" }], [{ quantity: 0 }], [{ quantity: -1 }], [{ quantity: Number.NaN }]])(
    "nothing is sent for %o",
    (fields) => {
      expect(transferBody(choices(fields))).toBeNull();
    },
  );

  it("a restock names no bar, drink or price even when the hidden fields hold them", () => {
    expect(
      transferBody(
        choices({ type: "restock", barId: "b1", drinkId: "d1", price: "50", notes: " in " }),
      ),
    ).toEqual({ warehouse_item_id: "item-1", quantity: 5, transfer_type: "restock", notes: "in" });
  });

  it.each([
    ["the first bar when none is chosen", [{ id: "b1", name: "One" }], {}, { bar_id: "b1" }],
    ["the default bar when there are no bars", [], {}, { bar_id: "default_bar" }],
    [
      "the chosen bar, drink and price",
      [{ id: "b1" }],
      { barId: "b2", drinkId: "d1", price: "1500" },
      { bar_id: "b2", drink_id: "d1", selling_price: 1500 },
    ],
    [
      "no drink for a new one and no price of 0",
      [{ id: "b1" }],
      { drinkId: "__new__", price: "0" },
      { bar_id: "b1" },
    ],
  ])("a transfer to a bar goes to %s", (_case, bars, fields, expected) => {
    setBars(bars);
    expect(transferBody(choices(fields))).toEqual({
      warehouse_item_id: "item-1",
      quantity: 5,
      transfer_type: "transfer_to_bar",
      notes: null,
      ...expected,
    });
  });
});
