// Failed loads and refused changes reach the operator as error toasts that
// name what failed and, where the service said why, its reason. A rejected
// token has already signed the operator out, which says so itself.
import { showToast } from "../client/core/toast";
import { RefusedRequest } from "./operator-api";

export function failureText(action: string, error: unknown): string | null {
  if (error instanceof RefusedRequest) {
    if (error.status === 401) return null;
    return error.serviceMessage
      ? `Failed to ${action}: ${error.serviceMessage}`
      : `Failed to ${action}`;
  }
  const reason = error instanceof Error ? error.message : String(error);
  return `Failed to ${action}: ${reason}`;
}

export function reportFailure(action: string, error: unknown): void {
  const text = failureText(action, error);
  if (text) showToast(text, "error");
}
