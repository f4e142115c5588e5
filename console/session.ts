// Signing the operator in and out. The page opens on the dashboard when a
// token is stored; a token the service rejects returns it to the sign-in card.
import { showToast } from "../client/core/toast";
import { loaded } from "./console-state";
import { fieldValue, setFieldValue } from "./dialogs";
import { operatorRequest, RefusedRequest, whenTokenRejected } from "./operator-api";
import { dropToken, storeToken } from "./operator-token";
import { openSection } from "./sections";

interface SignInAnswer {
  token: string;
  admin: { username: string };
}

function showDashboardFrame(): void {
  document.getElementById("sign-in-view")!.hidden = true;
  document.getElementById("dashboard-view")!.hidden = false;
  openSection(
    "dashboard",
    document.querySelector<HTMLElement>('.nav-item[data-section="dashboard"]'),
  );
}

function showOperator(username: string): void {
  document.getElementById("admin-name")!.textContent = username;
  document.getElementById("admin-avatar")!.textContent = username.charAt(0).toUpperCase();
}

function signInFailureText(error: unknown): string {
  if (!(error instanceof RefusedRequest)) return "Cannot reach the service";
  // Too many failed attempts: the service says how long to wait.
  if (error.status === 429 && error.serviceMessage) return error.serviceMessage;
  return "Invalid credentials";
}

export async function handleSignIn(): Promise<void> {
  try {
    const answer = await operatorRequest<SignInAnswer>(
      "POST",
      "/super-admin/login",
      { username: fieldValue("sign-in-username"), password: fieldValue("sign-in-password") },
      false,
    );
    storeToken(answer.token);
    setFieldValue("sign-in-password", "");
    showOperator(answer.admin.username);
    showDashboardFrame();
  } catch (error) {
    showToast(signInFailureText(error), "error");
  }
}

// The service ends the token first, so a copy of it opens nothing; a call
// that fails still signs the page out.
export async function signOut(): Promise<void> {
  await operatorRequest("POST", "/super-admin/logout").catch((error) =>
    console.warn("The service could not end the operator session", error),
  );
  dropToken();
  location.reload();
}

// Back to the sign-in card without a reload, so the reason stays on screen.
function returnToSignIn(): void {
  loaded.businesses = [];
  loaded.users = [];
  loaded.plans = [];
  for (const overlay of document.querySelectorAll<HTMLElement>(".overlay")) overlay.hidden = true;
  document.getElementById("dashboard-view")!.hidden = true;
  document.getElementById("sign-in-view")!.hidden = false;
  showToast("Your session has ended - please sign in again", "error");
}

export function startSession(hasToken: boolean): void {
  whenTokenRejected(returnToSignIn);
  if (hasToken) showDashboardFrame();
}
