// The till's service, in the desktop shell: the set-up screen that chooses
// it (this computer, or the bar's server by its address) and the line on the
// sign-in screen that names it. A browser page has neither.
import { showAuthMessage } from "./auth-message";
import { desktopShell, type DesktopShell } from "./desktop-shell";

const ADDRESS_NEEDED = "Type the server's address, e.g. 192.168.1.10";
const CONNECTING = "Connecting...";

const element = <T extends HTMLElement>(id: string) => document.getElementById(id) as T | null;

const showMessage = (text: string, state: "info" | "error") =>
  showAuthMessage("service-setup-message", text, state);

// "192.168.1.10:3000" from "http://192.168.1.10:3000".
function serviceAddress(url: string): string {
  try {
    return new URL(url).host;
  } catch {
    return url;
  }
}

function showSetupScreen(shown: boolean, cancellable: boolean): void {
  element("service-setup-screen")?.toggleAttribute("hidden", !shown);
  element("login-screen")?.toggleAttribute("hidden", shown);
  element("service-setup-cancel")?.toggleAttribute("hidden", !cancellable);
  if (shown) {
    showMessage("", "info");
    syncAddressField();
    document.querySelector<HTMLInputElement>("input[name=service-mode]:checked")?.focus();
  }
}

function chosenMode(): string {
  return (
    document.querySelector<HTMLInputElement>("input[name=service-mode]:checked")?.value ??
    "this_computer"
  );
}

// The address is asked for only when it is used.
function syncAddressField(): void {
  element("service-address-field")?.toggleAttribute("hidden", chosenMode() !== "another_computer");
}

async function submitServiceChoice(shell: DesktopShell, reload: () => void): Promise<void> {
  const mode = chosenMode();
  const address = element<HTMLInputElement>("service-address")?.value.trim() ?? "";
  if (mode === "another_computer" && !address) return showMessage(ADDRESS_NEEDED, "error");
  const submit = element<HTMLButtonElement>("service-setup-submit");
  if (submit) submit.disabled = true;
  showMessage(CONNECTING, "info");
  try {
    await shell.invoke(
      "choose_service",
      mode === "another_computer" ? { mode, address } : { mode },
    );
    // The reloaded page carries the new service's address and page policy.
    reload();
  } catch (error) {
    showMessage(error instanceof Error ? error.message : String(error), "error");
    if (submit) submit.disabled = false;
  }
}

// Shows the service on the sign-in screen, and the set-up screen instead of
// the sign-in while the shell has no service yet. True when it did so.
export function setupServiceChoice(
  shell: DesktopShell | null = desktopShell(),
  reload: () => void = () => location.reload(),
): boolean {
  if (!shell) return false;
  const mode = shell.serviceMode;
  const line = element("service-line");
  if (line && shell.serviceUrl) {
    line.hidden = false;
    element("service-line-address")!.textContent = `Service: ${serviceAddress(shell.serviceUrl)}`;
  }
  const current = document.querySelector<HTMLInputElement>(
    `input[name=service-mode][value="${mode === "another_computer" ? mode : "this_computer"}"]`,
  );
  if (current) current.checked = true;
  const address = element<HTMLInputElement>("service-address");
  if (address && mode === "another_computer" && shell.serviceUrl) {
    address.value = serviceAddress(shell.serviceUrl);
  }
  // A managed till's service is its administrator's to change, and a shell
  // that names no mode cannot change it.
  element("service-change")?.toggleAttribute("hidden", !mode || mode === "managed");
  element("service-change")?.addEventListener("click", () => showSetupScreen(true, true));

  for (const radio of document.querySelectorAll<HTMLInputElement>("input[name=service-mode]")) {
    radio.addEventListener("change", syncAddressField);
  }
  element("service-setup-form")?.addEventListener("submit", (event) => {
    event.preventDefault();
    void submitServiceChoice(shell, reload);
  });
  element("service-setup-cancel")?.addEventListener("click", () => showSetupScreen(false, false));
  element("service-setup-screen")?.addEventListener("keydown", (event) => {
    if (event.key === "Escape" && mode !== "unset") showSetupScreen(false, false);
  });

  if (mode !== "unset") return false;
  showSetupScreen(true, false);
  return true;
}
