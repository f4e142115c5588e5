import { afterEach, describe, expect, it } from "vitest";

import { availableQuantity, setWalkInCart } from "./walk-in-state";

const line = (drinkId: string, quantity: number) => ({
  id: `walkin-${drinkId}-${quantity}`,
  drink_id: drinkId,
  drink_name: drinkId,
  price: 1,
  quantity,
});

describe("available quantity", () => {
  afterEach(() => setWalkInCart([]));

  it.each([
    [3, [], 3],
    [3, [line("d", 2)], 1],
    [3, [line("d", 3)], 0],
    [3, [line("other", 2)], 3],
    [0, [], 0],
    [-2, [], -2],
  ])("stock %d with cart %j leaves %d", (stock, cart, expected) => {
    setWalkInCart(cart);
    expect(availableQuantity({ id: "d", stock })).toBe(expected);
  });
});
