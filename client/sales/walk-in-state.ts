// Walk-in mode and its cart, held in page memory only, and the quantity of
// a drink still available once the cart's units are set aside.
import type { Drink } from "../records/catalogue";
import type { WalkInCartLine } from "../records/walk-in";

export let isWalkInMode = false;
export let walkInCart: WalkInCartLine[] = [];

export function setWalkInMode(on: boolean): void {
  isWalkInMode = on;
}

export function setWalkInCart(lines: WalkInCartLine[]): void {
  walkInCart = lines;
}

export function unitsInCart(drinkId: string): number {
  return walkInCart
    .filter((line) => line.drink_id === drinkId)
    .reduce((units, line) => units + line.quantity, 0);
}

// The drink's loaded stock less what the cart holds of it.
export function availableQuantity(drink: Drink): number {
  return Number(drink.stock ?? 0) - unitsInCart(drink.id);
}
