// What both payment modals share: reading the amount typed, and one payment
// at a time. From the press until the payment is recorded and its screens
// are updated, the pay buttons are disabled and any further press (or
// Enter) does nothing, so that a sale or a payment is never sent twice.
import { showToast } from "../core/toast";

// The amount typed, or null when it is missing, not a number, 0 or less.
export function amountEntered(field: HTMLInputElement): number | null {
  const amount = field.value.trim() === "" ? NaN : Number(field.value);
  return Number.isFinite(amount) && amount > 0 ? amount : null;
}

export class PaymentPress {
  private paying = false;

  constructor(private readonly buttons: () => Iterable<HTMLButtonElement | null>) {}

  get busy(): boolean {
    return this.paying;
  }

  // Records the payment, then runs `recorded` with the service's answer.
  // False when a payment was already under way or the recording failed
  // (then "Payment failed" is shown).
  async run<T>(
    record: () => Promise<T>,
    recorded: (answer: T) => Promise<void> | void,
  ): Promise<boolean> {
    if (this.paying) return false;
    this.paying = true;
    this.setDisabled(true);
    try {
      let answer: T;
      try {
        answer = await record();
      } catch (error) {
        console.error("Payment failed", error);
        showToast("Payment failed", "error");
        return false;
      }
      await recorded(answer);
      return true;
    } finally {
      this.paying = false;
      this.setDisabled(false);
    }
  }

  private setDisabled(disabled: boolean): void {
    for (const button of this.buttons()) if (button) button.disabled = disabled;
  }
}
