// The console's two form dialogs: each closes with its "×", with "Cancel" or
// with a click on the overlay outside the dialog box.
import { bindActions } from "../client/core/delegated-actions";

export function openDialog(id: string): void {
  document.getElementById(id)!.hidden = false;
}

export function closeDialog(id: string): void {
  document.getElementById(id)!.hidden = true;
}

export function setupDialog(id: string): void {
  const overlay = document.getElementById(id)!;
  overlay.addEventListener("click", (event) => {
    if (event.target === overlay) closeDialog(id);
  });
  bindActions(overlay, { "close-dialog": () => closeDialog(id) });
}

export function fieldValue(id: string): string {
  return (document.getElementById(id) as HTMLInputElement | HTMLSelectElement).value;
}

export function setFieldValue(id: string, value: string): void {
  (document.getElementById(id) as HTMLInputElement | HTMLSelectElement).value = value;
}
