import { describe, expect, it } from "vitest";

import { countLabel, drinksLabel, planBodyOf, planFormOf, planOptionLabel } from "./plan-rules";
import type { Plan } from "./records";

const plan = (fields: Partial<Plan> = {}): Plan => ({
  id: "p1",
  name: "Pro",
  price: 49.5,
  billing_period: "yearly",
  max_bars: 3,
  max_users: 10,
  max_drinks: 500,
  is_active: true,
  ...fields,
});

describe("plan limits", () => {
  it.each([
    [999, "Unlimited"],
    [998, "998"],
    [1000, "1000"],
  ])("bars/users %s show as %s", (value, shown) => {
    expect(countLabel(value)).toBe(shown);
  });

  it.each([
    [999999, "Unlimited"],
    [1000000, "Unlimited"],
    [999998, "999998"],
  ])("drinks %s show as %s", (value, shown) => {
    expect(drinksLabel(value)).toBe(shown);
  });
});

describe("plan form", () => {
  it("fills unlimited limits as empty fields and a missing period as monthly", () => {
    const form = planFormOf(
      plan({ max_bars: 999, max_users: 999, max_drinks: 1000000, billing_period: null }),
    );
    expect(form).toEqual({
      name: "Pro",
      price: "49.5",
      billing_period: "monthly",
      max_bars: "",
      max_users: "",
      max_drinks: "",
    });
  });

  it("reads empty or unreadable limits back as unlimited", () => {
    const body = planBodyOf(
      {
        name: " Basic ",
        price: "19.99",
        billing_period: "monthly",
        max_bars: "",
        max_users: "x",
        max_drinks: "",
      },
      null,
    );
    expect(body).toEqual({
      name: "Basic",
      price: 19.99,
      billing_period: "monthly",
      max_bars: 999,
      max_users: 999,
      max_drinks: 999999,
    });
  });

  it("keeps an edited plan's active flag so that saving never reactivates it", () => {
    const form = planFormOf(plan({ is_active: false }));
    expect(planBodyOf(form, plan({ is_active: false })).is_active).toBe(false);
    expect(planBodyOf(form, null)).not.toHaveProperty("is_active");
  });

  it("labels a drop-down entry per month whatever the billing period", () => {
    expect(planOptionLabel(plan())).toBe("Pro - $49.5/mo");
  });
});
