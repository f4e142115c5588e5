// "Create your bar": a service that holds no business yet offers, on the
// sign-in screen, to make the first one; its owner then enters the app as a
// sign-in would.
import { showAuthMessage } from "./auth-message";
import { firstBusinessBody } from "./first-business-fields";
import { keepAnsweredDeviceKey, type LoginAnswer } from "./login-request";
import { API_BASE } from "./service-url";
import { enterWithLoginAnswer } from "./sign-in-entry";

interface SetupState {
  needed?: boolean;
  code_required?: boolean;
}

const UNREACHABLE = "Could not reach the Tapro service: check that it is running, then try again";
const ALREADY_SET_UP = 409;

// Whether this service asked for its set-up code, as it answered last.
let codeRequired = false;

const element = <T extends HTMLElement>(id: string) => document.getElementById(id) as T | null;

const showMessage = (text: string, state: "info" | "error") =>
  showAuthMessage("create-bar-message", text, state);

// The form stands in for the sign-in while it is shown.
function showCreateBar(shown: boolean): void {
  element("create-bar-panel")?.toggleAttribute("hidden", !shown);
  element("sign-in-panels")?.toggleAttribute("hidden", shown);
  element("create-bar-code-field")?.toggleAttribute("hidden", !codeRequired);
  const code = element<HTMLInputElement>("create-bar-code");
  if (code) code.required = codeRequired;
}

// Shows the form when the service needs its first business. A service that
// cannot say (an older one, or none answering) leaves the sign-in as it is.
export async function offerFirstBusiness(): Promise<void> {
  const state = await fetch(`${API_BASE}/setup`)
    .then((response) => (response.ok ? (response.json() as Promise<SetupState>) : null))
    .catch(() => null);
  if (state?.needed !== true) return;
  codeRequired = state.code_required === true;
  showCreateBar(true);
  element("create-bar-name")?.focus();
}

async function sendFirstBusiness(
  body: object,
): Promise<{ response: Response; answer: LoginAnswer }> {
  let response: Response;
  try {
    response = await fetch(`${API_BASE}/setup`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(body),
    });
  } catch {
    throw new Error(UNREACHABLE);
  }
  const answer = (await response.json().catch(() => ({}))) as LoginAnswer;
  return { response, answer };
}

async function createFirstBusiness(form: HTMLFormElement): Promise<void> {
  const value = (id: string) => element<HTMLInputElement>(id)?.value ?? "";
  const body = firstBusinessBody(
    {
      businessName: value("create-bar-name"),
      ownerName: value("create-bar-owner"),
      username: value("create-bar-username"),
      password: value("create-bar-password"),
      setupCode: value("create-bar-code"),
    },
    codeRequired,
  );
  if ("problem" in body) return showMessage(body.problem, "error");

  const submit = form.querySelector<HTMLButtonElement>("button[type=submit]");
  if (submit) submit.disabled = true;
  showMessage("Creating your bar...", "info");
  try {
    const { response, answer } = await sendFirstBusiness(body);
    if (response.status === ALREADY_SET_UP) {
      // Someone else created it meanwhile: signing in is what is left.
      showCreateBar(false);
      showAuthMessage("login-message", answer.message ?? "", "info");
      return;
    }
    if (!response.ok) {
      throw new Error(answer.message || `The service refused the set-up (${response.status})`);
    }
    keepAnsweredDeviceKey(body.username, answer);
    await enterWithLoginAnswer(answer);
    showMessage("", "info");
    form.reset();
    showCreateBar(false);
  } catch (error) {
    showMessage((error as Error).message || UNREACHABLE, "error");
  } finally {
    if (submit) submit.disabled = false;
  }
}

// Attached once for the page's life.
export function setupFirstBusiness(): void {
  const form = element<HTMLFormElement>("create-bar-form");
  form?.addEventListener("submit", (event) => {
    event.preventDefault();
    void createFirstBusiness(form);
  });
}
