import { describe, expect, it } from "vitest";

import { walkInOrderBody } from "./walk-in-sale";

describe("a walk-in line's order", () => {
  const line = { id: "l1", drink_id: "d1", drink_name: "Lager", price: 2.5, quantity: 3 };

  it.each([["patio"], [null]])("names drink, units, method and bar %s, never a price", (barId) => {
    const body = walkInOrderBody(line, "card", barId);
    expect(body).toEqual({
      drink_id: "d1",
      quantity: 3,
      tab_id: expect.stringMatching(/^walk-in-\d+$/),
      payment_method: "card",
      bar_id: barId,
      id: expect.any(String),
    });
    expect(body).not.toHaveProperty("unit_price");
  });

  it("sends an override's price and reason, and nothing of its approval", () => {
    const overridden = {
      ...line,
      price: 1.2,
      price_override: { list_price: 2.5, reason: "Spilled", approval: "token" },
    };
    const body = walkInOrderBody(overridden, "cash", null);
    expect(body).toMatchObject({ unit_price: 1.2, price_reason: "Spilled" });
    expect(JSON.stringify(body)).not.toContain("token");
  });

  it("gets an id of its own each time", () => {
    expect(walkInOrderBody(line, "cash", null).id).not.toBe(walkInOrderBody(line, "cash", null).id);
  });
});
