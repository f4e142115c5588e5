// One drink in the walk-in cart, priced and named when it went in.
export interface WalkInCartLine {
  id: string;
  drink_id: string;
  drink_name: string;
  price: number;
  quantity: number;
}
