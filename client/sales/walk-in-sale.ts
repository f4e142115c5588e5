// Recording a walk-in sale: one order per cart line, each followed by the
// sold drink's stock change. Each write of each line keeps its record id and
// idempotency key from the first attempt until the sale completes, so that
// paying again after a part-failed attempt, or replaying the offline queue,
// records every line exactly once. The till sends no price for an ordinary
// line: the service charges its drink's price in the bar, also when a line
// queued offline reaches it after the price changed. Only a price override
// sends its price, its reason and the supervisor's approval.
import { newRecordId, recordWalkInLine, updateDrinkStock } from "../core/api";
import { currentBarId } from "../core/current-bar";
import { drinks } from "../core/list-state";
import type { WalkInCartLine } from "../records/walk-in";

interface LineWrites {
  // The line as it was sold; a line changed since gets new writes.
  signature: string;
  order: { body: Record<string, unknown>; key: string; done: boolean };
  stock: { body: { stock: number; expected_stock: number }; key: string; done: boolean };
}

const attempts = new Map<string, LineWrites>();

// The stock change as a difference the service applies to its own figure:
// the new stock computed from the loaded one, never below 0. A drink no
// longer in the list still loses exactly the units sold.
function stockChange(line: WalkInCartLine): { stock: number; expected_stock: number } {
  const drink = drinks.find((candidate) => candidate.id === line.drink_id);
  if (!drink) return { stock: 0, expected_stock: line.quantity };
  const loaded = Math.max(0, Number(drink.stock ?? 0));
  return { stock: Math.max(0, loaded - line.quantity), expected_stock: loaded };
}

// The order a cart line records, paid by `method` in bar `barId`.
export function walkInOrderBody(
  line: WalkInCartLine,
  method: string,
  barId: string | null,
): Record<string, unknown> {
  const override = line.price_override;
  return {
    drink_id: line.drink_id,
    quantity: line.quantity,
    tab_id: `walk-in-${Date.now()}`,
    payment_method: method,
    bar_id: barId,
    id: newRecordId(),
    ...(override ? { unit_price: line.price, price_reason: override.reason } : {}),
  };
}

function writesFor(line: WalkInCartLine, method: string): LineWrites {
  const override = line.price_override;
  const charged = override ? `${line.price}|${override.reason}|${override.approval}` : "";
  const signature = `${line.drink_id}|${line.quantity}|${method}|${charged}`;
  const kept = attempts.get(line.id);
  if (kept?.signature === signature) return kept;
  const writes: LineWrites = {
    signature,
    order: {
      body: walkInOrderBody(line, method, currentBarId),
      key: crypto.randomUUID(),
      done: false,
    },
    stock: { body: stockChange(line), key: crypto.randomUUID(), done: false },
  };
  attempts.set(line.id, writes);
  return writes;
}

// Sends the writes not yet recorded, line after line in cart order; fails
// at the first refusal, keeping what was recorded.
export async function recordWalkInSale(
  cart: readonly WalkInCartLine[],
  method: string,
): Promise<void> {
  for (const line of cart) {
    const writes = writesFor(line, method);
    if (!writes.order.done) {
      await recordWalkInLine(writes.order.body, writes.order.key, line.price_override?.approval);
      writes.order.done = true;
    }
    if (!writes.stock.done) {
      await updateDrinkStock(line.drink_id, writes.stock.body, writes.stock.key);
      writes.stock.done = true;
    }
  }
}

// The sale is complete: its lines start afresh if sold again.
export function forgetWalkInAttempts(): void {
  attempts.clear();
}
