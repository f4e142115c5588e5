// An open bill and its entry in the tab list.
export interface Tab {
  id: string;
  customer_id?: string;
  status?: string;
  opened_at?: string;
  pinned?: boolean;
  total_amount?: number;
  paid_amount?: number;
  [field: string]: unknown;
}

export interface TabListEntry {
  id?: string;
  tab: Tab;
  customer_name?: string;
  unpaid_balance?: number;
}
