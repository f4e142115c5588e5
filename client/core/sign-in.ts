// The sign-in screen: signing in (login-request sends it), automatic sign-in
// from stored tokens, and the demo-request form.
import { initializeAppWithUser } from "./app-entry";
import { getStoredUser } from "./auth-store";
import { setCurrentBar } from "./current-bar";
import { html, setHtml } from "./html";
import { INVALID_CREDENTIALS, requestLogin } from "./login-request";
import { getAccessToken, saveAuthTokens, scheduleTokenRefresh } from "./tokens";
import { showSignInDownloads } from "./sign-in-downloads";

const MESSAGE_SHOWN_MS = 5000;
const UNREACHABLE = "Could not connect to server. Check if backend is running.";

function showLoginMessage(text: string, state: "info" | "error"): void {
  const box = document.getElementById("login-message");
  if (!box) return;
  box.textContent = text;
  box.dataset.state = state;
}

export async function performLogin(username: string, password: string): Promise<void> {
  showLoginMessage("Attempting login...", "info");
  try {
    const answer = await requestLogin(username.trim(), password);
    if (!answer.access_token || answer.access_token === "invalid" || !answer.user) {
      throw new Error(INVALID_CREDENTIALS);
    }
    // The frame does not wait for the store: the tokens' Web Storage copies
    // are written before this returns, and the store's one transaction is
    // ordered before every later read of it.
    const storing = saveAuthTokens(answer.access_token, answer.refresh_token ?? "", answer.user)
      .then(scheduleTokenRefresh)
      .catch((error) => console.error("Storing the sign-in failed", error));
    showLoginMessage("", "info");
    initializeAppWithUser(answer.user);
    await storing;
  } catch (error) {
    showLoginMessage((error as Error).message || UNREACHABLE, "error");
    setTimeout(() => {
      const box = document.getElementById("login-message");
      if (box?.dataset.state === "error") delete box.dataset.state;
    }, MESSAGE_SHOWN_MS);
  }
}

export async function checkAutoLogin(): Promise<void> {
  try {
    const user = await getStoredUser();
    if (!user?.role) return;
    const token = await getAccessToken();
    if (!token || token === "invalid") return;
    await scheduleTokenRefresh();
    initializeAppWithUser(user);
  } catch (error) {
    console.error("Automatic sign-in failed", error);
  }
}

export function switchAuthTab(tab: string): void {
  for (const button of document.querySelectorAll<HTMLElement>(".auth-tab")) {
    button.classList.toggle("active", button.dataset.authTab === tab);
  }
  for (const panel of document.querySelectorAll<HTMLElement>(".auth-panel")) {
    panel.hidden = panel.dataset.authPanel !== tab;
  }
}

export function handleSignup(): void {
  const form = document.getElementById("signup-form") as HTMLFormElement | null;
  const field = (id: string) =>
    (document.getElementById(id) as HTMLInputElement | null)?.value.trim() ?? "";
  const error = document.getElementById("signup-error");
  const success = document.getElementById("signup-success");
  if (!form || !error || !success) return;
  const [barName, name, email] = [
    field("signup-bar-name"),
    field("signup-name"),
    field("signup-email"),
  ];
  if (!barName || !name || !email) {
    error.textContent = "Please fill in all required fields";
    error.hidden = false;
    return;
  }
  setHtml(
    success,
    html`<div class="signup-done">
      <div class="signup-done-icon">🎉</div>
      <strong>Demo Request Received!</strong>
      <p>
        We'll contact you at <b>${email}</b> within 24 hours to schedule your personalized demo.
      </p>
    </div>`,
  );
  success.hidden = false;
  error.hidden = true;
  form.reset();
}

// Attached once for the page's life, so each submission sends one request.
export function setupLogin(): void {
  const loginForm = document.getElementById("login-form") as HTMLFormElement | null;
  loginForm?.addEventListener("submit", (event) => {
    event.preventDefault();
    const value = (id: string) => (document.getElementById(id) as HTMLInputElement).value;
    void performLogin(value("login-username"), value("login-password"));
  });
  document.getElementById("signup-form")?.addEventListener("submit", (event) => {
    event.preventDefault();
    handleSignup();
  });
  for (const button of document.querySelectorAll<HTMLElement>("[data-auth-tab]")) {
    button.addEventListener("click", () => switchAuthTab(button.dataset.authTab!));
  }
}

export function init(): void {
  setCurrentBar(null);
  setupLogin();
  void showSignInDownloads();
  void checkAutoLogin();
}
