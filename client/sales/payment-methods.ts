// The payment methods a business may enable, and the option list both
// payment modals draw from the `paymentMethods` setting.
import { html, type SafeHtml } from "../core/html";
import { settings } from "../core/settings";

const METHODS: Record<string, { icon: string; label: string }> = {
  cash: { icon: "💵", label: "Cash" },
  card: { icon: "💳", label: "Card" },
  airtel_money: { icon: "📱", label: "Airtel Money" },
};

export function methodIcon(key: string): string {
  return METHODS[key]?.icon ?? "📱";
}

export function methodLabel(key: string): string {
  return METHODS[key]?.label ?? "Airtel Money";
}

// The method chosen when the modal opens: the first enabled, else cash.
export function defaultMethod(): string {
  return settings.paymentMethods[0] ?? "cash";
}

export function renderMethodOptions(selected: string): SafeHtml {
  return html`${settings.paymentMethods.map(
    (key) =>
      html`<button
        type="button"
        class="payment-method ${key === selected ? "selected" : ""}"
        data-action="select-method"
        data-method="${key}"
      >
        <span class="payment-method-icon">${methodIcon(key)}</span>
        <span>${methodLabel(key)}</span>
      </button>`,
  )}`;
}

// Marks the option of `key` alone as selected inside `container`.
export function markSelectedMethod(container: Element, key: string): void {
  for (const option of container.querySelectorAll<HTMLElement>(".payment-method")) {
    option.classList.toggle("selected", option.dataset.method === key);
  }
}
