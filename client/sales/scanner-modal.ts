// The scanner modal's content, drawn once for the page: the camera picture
// with its framing rectangle and sweeping line, the status line, the manual
// field and the buttons.
import { bindActions } from "../core/delegated-actions";
import { html, setHtml } from "../core/html";
import { closeBarcodeScanner, SCANNER_PROMPT, toggleScannerFlash } from "./barcode-scanner";
import { submitManualBarcode } from "./manual-barcode";

export function setupBarcodeScanner(): void {
  const modal = document.getElementById("scanner-modal")!;
  modal.querySelector(".modal-dialog")?.classList.add("scanner-dialog");
  document.getElementById("scanner-modal-title")!.textContent = "📷 Scan Barcode";
  setHtml(
    document.getElementById("scanner-modal-body")!,
    html`<div class="scanner-viewport">
        <video id="scanner-video" autoplay muted playsinline></video>
        <div class="scanner-frame"><div class="scanner-line"></div></div>
      </div>
      <p id="scanner-status" class="scanner-status scanner-status-normal">${SCANNER_PROMPT}</p>
      <p class="scanner-hint">
        💡 Tip: Use printed labels or a USB barcode scanner. Phone screens don't scan well.
      </p>
      <div class="scanner-manual">
        <input
          id="manual-barcode-input"
          type="text"
          placeholder="Or type barcode here..."
          autocomplete="off"
        />
        <button type="button" class="btn btn-primary" data-action="add-manual">Add</button>
      </div>`,
  );
  setHtml(
    document.getElementById("scanner-modal-footer")!,
    html`<button type="button" class="btn btn-secondary" data-action="close">Cancel</button>
      <button type="button" class="btn btn-secondary" data-action="flash">🔦 Flash</button>`,
  );
  bindActions(modal, {
    close: closeBarcodeScanner,
    flash: () => void toggleScannerFlash(),
    "add-manual": () => void submitManualBarcode(),
  });
  // The header's "×" hides the modal by itself; the camera goes off with it.
  modal.querySelector(".modal-close")?.addEventListener("click", closeBarcodeScanner);
  document.getElementById("manual-barcode-input")!.addEventListener("keydown", (event) => {
    if (event.key !== "Enter") return;
    event.preventDefault();
    void submitManualBarcode();
  });
}
