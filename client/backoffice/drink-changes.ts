// Changes to one drink from the Stock page: its stock (`adjustStock`,
// `updateStockManual`), a new barcode (`regenerateBarcode`) and its
// deletion (`deleteDrink`).
import { sendDrinkDeletion, updateDrinkBarcode, updateDrinkStock } from "../core/api";
import { drinks } from "../core/list-state";
import { currentPage, showPage } from "../core/navigation";
import { RequestError } from "../core/request-error";
import { can, type Permission } from "../core/roles";
import { currentUser } from "../core/session-state";
import { showToast } from "../core/toast";
import { generateBarcode } from "./barcode";
import { reloadDrinks } from "../core/drinks-reload";
import { wholeUnits } from "./drink-form";

function allowed(permission: Permission, refusal: string): boolean {
  if (can(currentUser?.role, permission)) return true;
  showToast(refusal, "error");
  return false;
}

const stockOf = (id: string) => Number(drinks.find((drink) => drink.id === id)?.stock ?? 0);

// The service applies the change from the stock shown here, so a sale rung
// on another till meanwhile is kept; it never goes below 0 there either.
async function sendStock(id: string, stock: number): Promise<void> {
  try {
    await updateDrinkStock(id, { stock: Math.max(0, stock), expected_stock: stockOf(id) });
  } catch (error) {
    console.error("Updating the stock failed", error);
    return showToast("Failed to update stock", "error");
  }
  showToast("Stock updated", "success");
  await reloadDrinks();
}

export async function adjustStock(id: string, delta: number): Promise<void> {
  if (!allowed("canAdjustStock", "You do not have permission to adjust stock")) return;
  await sendStock(id, stockOf(id) + delta);
}

// `typed` is the stock field's text.
export async function updateStockManual(id: string, typed: string): Promise<void> {
  if (!allowed("canAdjustStock", "You do not have permission to adjust stock")) return;
  await sendStock(id, wholeUnits(typed));
}

export async function regenerateBarcode(id: string): Promise<void> {
  if (!allowed("canAdjustStock", "You do not have permission to regenerate barcodes")) return;
  try {
    await updateDrinkBarcode(id, generateBarcode());
  } catch (error) {
    console.error("Regenerating the barcode failed", error);
    return showToast("Failed to regenerate barcode", "error");
  }
  showToast("Barcode regenerated", "success");
  await reloadDrinks();
}

export async function deleteDrink(id: string): Promise<void> {
  if (!allowed("canManageDrinks", "You do not have permission to delete drinks")) return;
  const name = drinks.find((drink) => drink.id === id)?.name ?? "";
  if (!confirm(`Delete "${name}"? This cannot be undone.`)) return;
  try {
    await sendDrinkDeletion(id);
  } catch (error) {
    if (error instanceof RequestError && error.status === 409) {
      return showToast(error.serviceMessage ?? "Cannot delete: drink is linked to orders", "error");
    }
    return showToast("Failed to delete drink", "error");
  }
  showToast("Drink deleted", "success");
  await reloadDrinks();
  if (currentPage !== "inventory") showPage("inventory");
}
