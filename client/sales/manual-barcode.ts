// The scanner's manual field: a typed code is looked up like a scanned one,
// but plays no tone and closes the scanner straight away. The field keeps
// its text for the next opening.
import { drinks } from "../core/list-state";
import { showToast } from "../core/toast";
import { closeBarcodeScanner } from "./barcode-scanner";
import { findDrinkByBarcode } from "./barcode-lookup";
import { addScannedDrink } from "./scanned-drink";

export async function submitManualBarcode(): Promise<void> {
  const field = document.getElementById("manual-barcode-input") as HTMLInputElement;
  const code = field.value.trim();
  if (!code) {
    showToast("Please enter a barcode", "warning");
    return;
  }
  closeBarcodeScanner();
  const drink = findDrinkByBarcode(code, drinks);
  if (!drink) {
    showToast(`Drink not found: ${code}`, "error");
    return;
  }
  await addScannedDrink(drink);
}
