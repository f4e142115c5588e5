// Answers of the service's report endpoints, as the Reports page reads them.

export interface StaffSalesRow {
  bartender_name?: string | null;
  waiter_name?: string | null;
  total_sales?: number;
  weekly_sales?: number;
  transaction_count?: number;
  weekly_transactions?: number;
  tabs_opened?: number;
  tabs_count?: number;
}

export interface TopDrinkRow {
  drink_name?: string;
  order_count?: number;
  quantity_sold?: number;
  total_revenue?: number;
}

export interface StockFlowRow {
  drink_name?: string;
  bar_name?: string | null;
  transferred_in?: number;
  sold?: number;
  current_stock?: number;
  variance?: number;
}

export interface MoneyCount {
  total: number;
  count: number;
}

// Money taken in a span of days: tab payments and walk-in sales.
export interface Takings {
  from: string | null;
  to: string | null;
  total: number;
  transactions: number;
  tab_payments: MoneyCount;
  walk_in_sales: MoneyCount;
  by_method: Array<MoneyCount & { payment_method: string }>;
}

export interface EndOfDayOpenTab {
  id: string;
  customer_name?: string | null;
  opened_at?: string | null;
  opened_by_name?: string | null;
  unpaid_balance: number;
}

export interface EndOfDayRemoval {
  created_at?: string | null;
  user_name?: string | null;
  details?: string | null;
}

export interface EndOfDayStaff {
  user_id?: string | null;
  user_name?: string | null;
  total: number;
  transactions: number;
}

// A walk-in line charged other than its list price: who rang it, who
// allowed it and why.
export interface EndOfDayPriceOverride {
  created_at?: string | null;
  user_name?: string | null;
  drink_name?: string | null;
  quantity: number;
  list_price: number;
  unit_price: number;
  reason?: string | null;
  approved_by?: string | null;
}

// The cash-up of one day and bar.
export interface EndOfDay {
  date: string;
  bar_id: string | null;
  takings: Takings;
  open_tabs: { count: number; unpaid_total: number; tabs: EndOfDayOpenTab[] };
  removals: { count: number; entries: EndOfDayRemoval[] };
  price_overrides: { count: number; entries: EndOfDayPriceOverride[] };
  staff: EndOfDayStaff[];
}
