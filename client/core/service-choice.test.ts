import { beforeEach, describe, expect, it, vi } from "vitest";

import { loadPageMarkup } from "../testing/page-markup";
import type { DesktopShell, ServiceMode } from "./desktop-shell";
import { setupServiceChoice } from "./service-choice";

const byId = (id: string) => document.getElementById(id)!;
const shown = (id: string) => !byId(id).hidden;
const settle = () => new Promise((done) => setTimeout(done, 0));

// The shell's command boundary answers as the test says.
let answer: () => Promise<string>;
const invoke = vi.fn((_name: string, _args?: Record<string, string>) => answer());
const reload = vi.fn();

function shellOf(serviceMode: ServiceMode, serviceUrl?: string): DesktopShell {
  return { serviceMode, serviceUrl, invoke };
}

function choose(mode: string, address = ""): void {
  (document.querySelector(`input[name=service-mode][value=${mode}]`) as HTMLInputElement).click();
  (byId("service-address") as HTMLInputElement).value = address;
  byId("service-setup-form").dispatchEvent(new Event("submit", { cancelable: true }));
}

beforeEach(() => {
  loadPageMarkup();
  invoke.mockClear();
  reload.mockClear();
  answer = async () => '{"url":"http://127.0.0.1:3000"}';
});

describe("what the sign-in screen shows of the service", () => {
  it.each([
    ["a browser page", null, false, null, false],
    ["a till with no service yet", shellOf("unset"), true, null, false],
    [
      "a till on its own service",
      shellOf("this_computer", "http://127.0.0.1:3000"),
      false,
      "Service: 127.0.0.1:3000",
      true,
    ],
    [
      "a till on the bar's server",
      shellOf("another_computer", "http://192.168.1.10:3000"),
      false,
      "Service: 192.168.1.10:3000",
      true,
    ],
    [
      "a managed till",
      shellOf("managed", "http://10.0.0.5:3000"),
      false,
      "Service: 10.0.0.5:3000",
      false,
    ],
  ])("%s", (_, shell, setupScreen, serviceLine, change) => {
    expect(setupServiceChoice(shell, reload)).toBe(setupScreen);
    expect(shown("service-setup-screen")).toBe(setupScreen);
    expect(shown("login-screen")).toBe(!setupScreen);
    expect(shown("service-line") ? byId("service-line-address").textContent : null).toBe(
      serviceLine,
    );
    expect(shown("service-line") && shown("service-change")).toBe(change);
  });

  it("on a first start, cannot be cancelled", () => {
    setupServiceChoice(shellOf("unset"), reload);
    expect(shown("service-setup-cancel")).toBe(false);
    byId("service-setup-screen").dispatchEvent(new KeyboardEvent("keydown", { key: "Escape" }));
    expect(shown("service-setup-screen")).toBe(true);
  });

  it("opens with Change on the service in use, and Escape goes back to the sign-in", () => {
    setupServiceChoice(shellOf("another_computer", "http://192.168.1.10:3000"), reload);
    byId("service-change").click();
    expect(shown("service-setup-screen")).toBe(true);
    expect(shown("login-screen")).toBe(false);
    const other = document.querySelector("input[value=another_computer]") as HTMLInputElement;
    expect(other.checked).toBe(true);
    expect(shown("service-address-field")).toBe(true);
    expect((byId("service-address") as HTMLInputElement).value).toBe("192.168.1.10:3000");
    byId("service-setup-screen").dispatchEvent(new KeyboardEvent("keydown", { key: "Escape" }));
    expect(shown("service-setup-screen")).toBe(false);
    expect(shown("login-screen")).toBe(true);
  });
});

describe("choosing the service", () => {
  beforeEach(() => setupServiceChoice(shellOf("unset"), reload));

  it.each([
    ["this computer", "this_computer", "", { mode: "this_computer" }],
    [
      "another computer",
      "another_computer",
      " 192.168.1.10:3000 ",
      { mode: "another_computer", address: "192.168.1.10:3000" },
    ],
  ])("%s asks the shell, then reloads the page", async (_, mode, address, args) => {
    choose(mode, address);
    await settle();
    expect(invoke.mock.calls).toEqual([["choose_service", args]]);
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it("asks for the address before calling the shell", async () => {
    choose("another_computer", "  ");
    await settle();
    expect(invoke).not.toHaveBeenCalled();
    expect(byId("service-setup-message").textContent).toBe(
      "Type the server's address, e.g. 192.168.1.10",
    );
  });

  it.each([
    "Nothing answers at 192.168.1.10:3000",
    "That address is not a Tapro service",
    "That Tapro service is version 3.0.0; this till needs 2.x",
    "Tapro could not start its own service: no space left on device",
  ])("shows the shell's failure as it stands: %s", async (failure) => {
    answer = () => Promise.reject(failure);
    choose("another_computer", "192.168.1.10");
    await settle();
    expect(byId("service-setup-message").textContent).toBe(failure);
    expect(byId("service-setup-message").dataset.state).toBe("error");
    expect((byId("service-setup-submit") as HTMLButtonElement).disabled).toBe(false);
    expect(reload).not.toHaveBeenCalled();
  });
});
