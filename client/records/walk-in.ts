// One drink in the walk-in cart, priced and named when it went in. A line
// charged other than the drink's price carries its override: the list price
// it replaces, why, and the supervisor's approval token for floor staff.
export interface WalkInPriceOverride {
  list_price: number;
  reason: string;
  approval: string | null;
}

export interface WalkInCartLine {
  id: string;
  drink_id: string;
  drink_name: string;
  price: number;
  quantity: number;
  price_override?: WalkInPriceOverride;
}
