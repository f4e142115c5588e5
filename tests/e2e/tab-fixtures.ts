// Tabs with orders on them, made straight through the service's API, and
// reading back what the service holds for a tab.
import type { TestBusiness } from "./accounts";

export interface TabOnService {
  tab: { id: string; status: string; total_amount: number; paid_amount: number };
  orders: Array<{ order: { id: string; drink_name: string } }>;
}

// Opens a tab for a new customer and rings up one unit per price given,
// each a drink of its own named by `names` (or "Drink <n>").
export async function tabWithOrders(
  business: TestBusiness,
  customer: string,
  prices: number[],
  names: string[] = [],
): Promise<string> {
  const { id: customerId } = await business.api<{ id: string }>("POST", "/customers", {
    name: customer,
  });
  const opened = await business.api<{ id?: string; tab?: { id: string } }>(
    "POST",
    `/customers/${customerId}/open-tab`,
    { customer_id: customerId },
  );
  const tabId = opened.tab?.id ?? opened.id!;
  for (const [index, price] of prices.entries()) {
    const drink = await business.api<{ id: string }>("POST", "/drinks", {
      name: names[index] ?? `Drink ${index + 1}`,
      price,
      stock: 10,
    });
    await business.api("POST", `/tabs/${tabId}/orders`, { drink_id: drink.id, quantity: 1 });
  }
  return tabId;
}

export const tabOnService = (business: TestBusiness, tabId: string) =>
  business.api<TabOnService>("GET", `/tabs/${tabId}/orders`);
