import "fake-indexeddb/auto";

import { beforeEach, describe, expect, it, vi } from "vitest";

import { loadPageMarkup } from "../testing/page-markup";
import { initializeAppWithUser } from "./app-entry";
import { deviceKeyFor } from "./device-keys";
import { firstBusinessBody } from "./first-business-fields";
import { dbClear } from "./local-store";
import { getAccessToken } from "./tokens";

vi.mock("./app-entry", () => ({ initializeAppWithUser: vi.fn() }));
const { offerFirstBusiness, setupFirstBusiness } = await import("./first-business");

const owner = { id: "u1", name: "Ann Banda", role: "admin", business_id: "b1" };
const LOGIN_ANSWER = { access_token: "a1", refresh_token: "r1", device_key: "k1", user: owner };

const byId = <T extends HTMLElement = HTMLElement>(id: string) => document.getElementById(id) as T;
const shown = (id: string) => !byId(id).hidden;
const settle = async () => {
  for (let round = 0; round < 20; round++) await new Promise((done) => setTimeout(done, 0));
};

// The stand-in service: its set-up state and its answer to the set-up.
let state: object;
let setupAnswer: () => Response;
let posted: object[];

function fill(fields: Record<string, string>): void {
  for (const [id, value] of Object.entries(fields)) byId<HTMLInputElement>(id).value = value;
}

const GOOD_FIELDS = {
  "create-bar-name": " The Anchor ",
  "create-bar-owner": "Ann Banda",
  "create-bar-username": " ann ",
  "create-bar-password": "long enough ",
};

function submit(): void {
  byId("create-bar-form").dispatchEvent(new Event("submit", { cancelable: true }));
}

beforeEach(async () => {
  await Promise.all([dbClear("auth"), dbClear("deviceKeys")]);
  localStorage.clear();
  loadPageMarkup();
  setupFirstBusiness();
  vi.mocked(initializeAppWithUser).mockClear();
  posted = [];
  state = { needed: true, code_required: false };
  setupAnswer = () => new Response(JSON.stringify(LOGIN_ANSWER), { status: 201 });
  vi.stubGlobal(
    "fetch",
    vi.fn(async (url: string, init?: RequestInit) => {
      expect(new URL(url).pathname).toBe("/setup");
      if (init?.method !== "POST") return new Response(JSON.stringify(state));
      posted.push(JSON.parse(init.body as string));
      return setupAnswer();
    }),
  );
});

describe("when the form is offered", () => {
  it.each([
    [
      "a service with no business, on its own machine",
      { needed: true, code_required: false },
      true,
      false,
    ],
    [
      "a service with no business, from another machine",
      { needed: true, code_required: true },
      true,
      true,
    ],
    ["a service that has its business", { needed: false, code_required: false }, false, false],
  ])("%s", async (_, answer, form, code) => {
    state = answer;
    await offerFirstBusiness();
    expect(shown("create-bar-panel")).toBe(form);
    expect(shown("sign-in-panels")).toBe(!form);
    expect(shown("create-bar-code-field")).toBe(code);
  });

  it("not by a service that does not know the set-up, nor by none at all", async () => {
    vi.stubGlobal("fetch", async () => new Response("Not found", { status: 404 }));
    await offerFirstBusiness();
    vi.stubGlobal("fetch", () => Promise.reject(new TypeError("Failed to fetch")));
    await offerFirstBusiness();
    expect(shown("create-bar-panel")).toBe(false);
    expect(shown("sign-in-panels")).toBe(true);
  });

  it("every field has its label", () => {
    for (const input of byId("create-bar-form").querySelectorAll("input")) {
      expect(document.querySelector(`label[for=${input.id}]`)?.textContent).toBeTruthy();
    }
  });
});

describe("the fields", () => {
  const form = {
    businessName: "The Anchor",
    ownerName: "Ann",
    username: "ann",
    password: "12345678",
    setupCode: "",
  };
  it.each([
    ["no bar's name", { businessName: "  " }, false, "Enter the bar's name"],
    [
      "a bar's name too long",
      { businessName: "x".repeat(101) },
      false,
      "The bar's name can be at most 100 characters",
    ],
    ["no owner's name", { ownerName: "" }, false, "Enter the owner's name"],
    [
      "an owner's name too long",
      { ownerName: "é".repeat(101) },
      false,
      "The owner's name can be at most 100 characters",
    ],
    ["no user name", { username: " " }, false, "Choose a user name for signing in"],
    ["a short password", { password: "1234567" }, false, "Password must be at least 8 characters"],
    [
      "no set-up code where one is asked",
      { setupCode: " " },
      true,
      "Enter the set-up code from the server's log",
    ],
  ])("%s", (_, change, codeRequired, problem) => {
    expect(firstBusinessBody({ ...form, ...change }, codeRequired)).toEqual({ problem });
  });

  it("names of 100 characters pass, and the code is sent only where asked", () => {
    const long = { ...form, businessName: "x".repeat(100), setupCode: " 1234-5678 " };
    expect(firstBusinessBody(long, false)).not.toHaveProperty("setup_code");
    expect(firstBusinessBody(long, true)).toMatchObject({ setup_code: "1234-5678" });
  });
});

describe("creating the bar", () => {
  it("sends the fields trimmed and enters the app as a sign-in does, keeping the device key", async () => {
    await offerFirstBusiness();
    fill(GOOD_FIELDS);
    submit();
    await settle();
    expect(posted).toEqual([
      {
        business_name: "The Anchor",
        owner_name: "Ann Banda",
        username: "ann",
        password: "long enough ",
      },
    ]);
    expect(initializeAppWithUser).toHaveBeenCalledWith(owner);
    expect(await getAccessToken()).toBe("a1");
    expect(await deviceKeyFor("ann")).toBe("k1");
    expect(shown("create-bar-panel")).toBe(false);
    expect(byId<HTMLInputElement>("create-bar-name").value).toBe("");
  });

  it("sends the set-up code when the service asks for it", async () => {
    state = { needed: true, code_required: true };
    await offerFirstBusiness();
    fill({ ...GOOD_FIELDS, "create-bar-code": "1234-5678" });
    submit();
    await settle();
    expect(posted).toEqual([expect.objectContaining({ setup_code: "1234-5678" })]);
  });

  it("sends nothing while a field needs mending", async () => {
    await offerFirstBusiness();
    fill({ ...GOOD_FIELDS, "create-bar-password": "short" });
    submit();
    await settle();
    expect(posted).toEqual([]);
    expect(byId("create-bar-message").textContent).toBe("Password must be at least 8 characters");
  });

  it("shows the service's refusal and stays on the form", async () => {
    state = { needed: true, code_required: true };
    setupAnswer = () =>
      new Response(JSON.stringify({ message: "Enter the set-up code from the server's log" }), {
        status: 403,
      });
    await offerFirstBusiness();
    fill({ ...GOOD_FIELDS, "create-bar-code": "0000-0000" });
    submit();
    await settle();
    expect(byId("create-bar-message").textContent).toBe(
      "Enter the set-up code from the server's log",
    );
    expect(shown("create-bar-panel")).toBe(true);
    expect(initializeAppWithUser).not.toHaveBeenCalled();
    expect(byId<HTMLButtonElement>("create-bar-form").querySelector("button")!.disabled).toBe(
      false,
    );
  });

  it("goes back to the sign-in when someone else created the bar meanwhile", async () => {
    const taken = "This Tapro service already has a business: sign in instead";
    setupAnswer = () => new Response(JSON.stringify({ message: taken }), { status: 409 });
    await offerFirstBusiness();
    fill(GOOD_FIELDS);
    submit();
    await settle();
    expect(shown("create-bar-panel")).toBe(false);
    expect(shown("sign-in-panels")).toBe(true);
    expect(byId("login-message").textContent).toBe(taken);
  });
});
