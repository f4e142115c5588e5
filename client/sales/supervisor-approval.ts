// The supervisor approval modal: the password typed here is checked by the
// service, which answers with a single-use approval token; the follow-up
// waiting for the approval receives that token. The till never holds the
// password itself, and the typed text is neither shown nor kept.
import { bindActions } from "../core/delegated-actions";
import { html, setHtml } from "../core/html";
import { hideModal, showModal } from "../core/modals";
import { RequestError } from "../core/request-error";
import { fetchAPI } from "../core/service-client";

export type ApprovalFollowUp = (approvalToken: string) => void;

const FOCUS_DELAY_MS = 100;
let pendingFollowUp: ApprovalFollowUp | null = null;
let checking = false;

const field = () => document.getElementById("supervisor-password-input") as HTMLInputElement;
const errorLine = () => document.getElementById("supervisor-password-error") as HTMLElement;

function showError(message: string): void {
  errorLine().textContent = message;
  errorLine().hidden = false;
  field().value = "";
  field().focus();
}

// Keeps `followUp` as the only one waiting (a later call replaces it);
// `purpose` completes "Enter supervisor password to …".
export function showSupervisorPasswordModal(
  followUp: ApprovalFollowUp,
  purpose = "remove items",
): void {
  pendingFollowUp = followUp;
  document.getElementById("supervisor-password-purpose")!.textContent =
    `Enter supervisor password to ${purpose}:`;
  field().value = "";
  errorLine().hidden = true;
  void showModal("supervisor-password");
  setTimeout(() => field().focus(), FOCUS_DELAY_MS);
}

function refusalText(error: unknown): string {
  if (error instanceof RequestError && error.status === 403) return "Incorrect password";
  if (error instanceof RequestError && error.serviceMessage) return error.serviceMessage;
  return "The password could not be checked - the service cannot be reached";
}

export async function verifySupervisorPassword(): Promise<void> {
  if (checking) return;
  checking = true;
  const verify = document.getElementById("supervisor-verify-btn") as HTMLButtonElement;
  verify.disabled = true;
  try {
    const answer = (await fetchAPI("/settings/supervisorPassword/verify", {
      method: "POST",
      body: JSON.stringify({ password: field().value }),
    })) as { approval_token?: string };
    field().value = "";
    hideModal("supervisor-password");
    const followUp = pendingFollowUp;
    pendingFollowUp = null;
    followUp?.(answer.approval_token ?? "");
  } catch (error) {
    showError(refusalText(error));
  } finally {
    checking = false;
    verify.disabled = false;
  }
}

export function cancelSupervisorPassword(): void {
  field().value = "";
  hideModal("supervisor-password");
  pendingFollowUp = null;
}

export function setupSupervisorApproval(): void {
  const modal = document.getElementById("supervisor-password-modal")!;
  document.getElementById("supervisor-password-modal-title")!.textContent =
    "🔒 Supervisor Required";
  setHtml(
    document.getElementById("supervisor-password-modal-body")!,
    html`<p id="supervisor-password-purpose">Enter supervisor password to remove items:</p>
      <input
        id="supervisor-password-input"
        type="password"
        placeholder="Enter password"
        autocomplete="off"
      />
      <div id="supervisor-password-error" class="form-error" hidden>Incorrect password</div>`,
  );
  setHtml(
    document.getElementById("supervisor-password-modal-footer")!,
    html`<button type="button" class="btn btn-secondary" data-action="cancel">Cancel</button>
      <button type="button" class="btn btn-primary" id="supervisor-verify-btn" data-action="verify">
        Verify
      </button>`,
  );
  bindActions(modal, {
    cancel: cancelSupervisorPassword,
    verify: () => void verifySupervisorPassword(),
  });
  // The header's "×" hides the modal by itself; it also drops the follow-up.
  modal.querySelector(".modal-close")?.addEventListener("click", () => {
    pendingFollowUp = null;
  });
  field().addEventListener("keydown", (event) => {
    if (event.key !== "Enter") return;
    event.preventDefault();
    void verifySupervisorPassword();
  });
}
