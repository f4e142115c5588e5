// The pricing grid of the landing page: one card per plan of the public list,
// in the list's order.
import { html, type SafeHtml } from "../../client/core/html";

export interface PublicPlan {
  name: string;
  price: number;
  billing_period?: string | null;
  max_bars?: number | null;
  max_users?: number | null;
  max_drinks?: number | null;
}

// The second card, and any plan named like "Pro", carry the accent.
export function isFeatured(plan: PublicPlan, index: number): boolean {
  return index === 1 || /pro/i.test(plan.name);
}

export function barsText(count: number): string {
  return `${count} bar${count === 1 ? "" : "s"}`;
}

export function planCard(plan: PublicPlan, index: number): SafeHtml {
  const bars = plan.max_bars ?? 1;
  const users = plan.max_users ?? 5;
  const drinks = plan.max_drinks ?? 100;
  const featured = isFeatured(plan, index);
  return html`<div class="price-card${featured ? " featured" : ""}">
    <h3>${plan.name}</h3>
    <p class="price"><span class="amount">$${plan.price}</span>/${plan.billing_period || "month"}</p>
    <p class="price-summary">${barsText(bars)}, up to ${users} users</p>
    <ul>
      <li>Up to ${barsText(bars)}</li>
      <li>Up to ${drinks} menu items</li>
      <li>Up to ${users} users</li>
    </ul>
    <a class="btn ${featured ? "btn-primary" : "btn-secondary"} btn-block" href="/app">Book a Demo</a>
  </div>`;
}

// The cards of the list; anything but a list draws nothing.
export function pricingGrid(plans: unknown): SafeHtml {
  if (!Array.isArray(plans)) return html``;
  return html`${(plans as PublicPlan[]).map(planCard)}`;
}

export async function fetchPublicPlans(serviceUrl: string): Promise<unknown> {
  if (!serviceUrl) return [];
  try {
    const response = await fetch(`${serviceUrl.replace(/\/+$/, "")}/plans`);
    return response.ok ? await response.json() : [];
  } catch {
    return [];
  }
}
