// The transfer history shown under the warehouse list, replaced whole by
// each load (the items live in the shared working lists).
export interface StockTransfer {
  transfer_type?: string;
  quantity?: number;
  item_name?: string;
  created_at?: string;
  created_by_name?: string;
  created_by?: string;
  notes?: string | null;
  [field: string]: unknown;
}

export let transferHistory: StockTransfer[] = [];

export function setTransferHistory(list: StockTransfer[]): void {
  transferHistory = list;
}
