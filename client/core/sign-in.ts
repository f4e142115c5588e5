// The sign-in screen: signing in (login-request sends it), automatic sign-in
// from stored tokens, the demo-request form, and, where they apply, the
// service choice and the first business's creation.
import { showAuthMessage } from "./auth-message";
import { initializeAppWithUser } from "./app-entry";
import { getStoredUser } from "./auth-store";
import { setCurrentBar } from "./current-bar";
import { offerFirstBusiness, setupFirstBusiness } from "./first-business";
import { html, setHtml } from "./html";
import { requestLogin } from "./login-request";
import { setupServiceChoice } from "./service-choice";
import { enterWithLoginAnswer } from "./sign-in-entry";
import { getAccessToken, scheduleTokenRefresh } from "./tokens";
import { showSignInDownloads } from "./sign-in-downloads";

const MESSAGE_SHOWN_MS = 5000;
const UNREACHABLE = "Could not connect to server. Check if backend is running.";

const showLoginMessage = (text: string, state: "info" | "error") =>
  showAuthMessage("login-message", text, state);

export async function performLogin(username: string, password: string): Promise<void> {
  showLoginMessage("Attempting login...", "info");
  try {
    const answer = await requestLogin(username.trim(), password);
    showLoginMessage("", "info");
    await enterWithLoginAnswer(answer);
  } catch (error) {
    showLoginMessage((error as Error).message || UNREACHABLE, "error");
    setTimeout(() => {
      const box = document.getElementById("login-message");
      if (box?.dataset.state === "error") delete box.dataset.state;
    }, MESSAGE_SHOWN_MS);
  }
}

// Enters the app with the stored sign-in; answers whether it did.
export async function checkAutoLogin(): Promise<boolean> {
  try {
    const user = await getStoredUser();
    if (!user?.role) return false;
    const token = await getAccessToken();
    if (!token || token === "invalid") return false;
    await scheduleTokenRefresh();
    initializeAppWithUser(user);
    return true;
  } catch (error) {
    console.error("Automatic sign-in failed", error);
    return false;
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
  setupFirstBusiness();
  void showSignInDownloads();
  // A till with no service yet has nothing to sign in to.
  if (setupServiceChoice()) return;
  // A till signed in before goes straight back in; only the sign-in screen
  // asks whether the service still needs its first business.
  void checkAutoLogin().then((entered) => (entered ? undefined : offerFirstBusiness()));
}
