import { describe, expect, it } from "vitest";

import { isFeatured, planCard, pricingGrid, type PublicPlan } from "./pricing-cards";

const text = (markup: string) => {
  const box = document.createElement("div");
  box.innerHTML = markup;
  return box;
};

describe("pricing cards", () => {
  it.each([
    [{ name: "Starter", price: 10 }, 0, false],
    [{ name: "Starter", price: 10 }, 1, true],
    [{ name: "PROFESSIONAL", price: 10 }, 2, true],
    [{ name: "Enterprise", price: 10 }, 2, false],
  ])("%j at %i is featured: %s", (plan, index, featured) => {
    expect(isFeatured(plan, index)).toBe(featured);
  });

  it.each([
    [
      { name: "One", price: 5, max_bars: 1, max_users: 3, max_drinks: 50 },
      "1 bar, up to 3 users",
      ["Up to 1 bar", "Up to 50 menu items", "Up to 3 users"],
    ],
    [
      { name: "Bare", price: 5 },
      "1 bar, up to 5 users",
      ["Up to 1 bar", "Up to 100 menu items", "Up to 5 users"],
    ],
    [
      { name: "Big", price: 99, max_bars: 999, max_users: 999, max_drinks: 999999 },
      "999 bars, up to 999 users",
      ["Up to 999 bars", "Up to 999999 menu items", "Up to 999 users"],
    ],
  ])("%j lists its limits", (plan: PublicPlan, summary, lines) => {
    const card = text(planCard(plan, 0).text);
    expect(card.querySelector(".price-summary")!.textContent).toBe(summary);
    expect([...card.querySelectorAll("li")].map((li) => li.textContent)).toEqual(lines);
  });

  it("shows price and period, 'month' when the period is missing, names as text", () => {
    const card = text(planCard({ name: "<b>X</b>", price: 29.99 }, 0).text);
    expect(card.querySelector(".price")!.textContent).toBe("$29.99/month");
    expect(card.querySelector("h3")!.textContent).toBe("<b>X</b>");
    expect(card.querySelector("b")).toBeNull();
    expect(card.querySelector("a")!.getAttribute("href")).toBe("/app");
  });

  it.each([[null], [{ message: "x" }], [[]]])("draws nothing for %j", (answer) => {
    expect(pricingGrid(answer).text).toBe("");
  });
});
