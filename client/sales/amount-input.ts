// The money field of the walk-in dialogs: the currency's symbol before a
// number input to the hundredth, filled with `amount`.
import { currencyOf } from "../core/currency";
import { html, type SafeHtml } from "../core/html";
import { settings } from "../core/settings";

export function amountInput(id: string, amount: number): SafeHtml {
  return html`<div class="amount-input">
    <span class="currency-prefix">${currencyOf(settings.currency).symbol}</span>
    <input id="${id}" type="number" step="0.01" min="0" placeholder="0.00" value="${amount.toFixed(2)}" />
  </div>`;
}
