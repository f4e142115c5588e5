import "fake-indexeddb/auto";

import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { clearAuth } from "./auth-store";
import { dbClear } from "./local-store";
import { requestLogin } from "./login-request";

const user = { id: "u1", name: "Ann", role: "admin", business_id: "b1" };
let sent: Array<Record<string, string>>;
// The key the stand-in service hands out with its next answer.
let nextKey: string;

beforeEach(async () => {
  await dbClear("deviceKeys");
  sent = [];
  nextKey = "key-1";
  vi.stubGlobal(
    "fetch",
    vi.fn(async (_url: string, init: RequestInit) => {
      const body = JSON.parse(init.body as string);
      sent.push(body);
      if (body.password !== "right") {
        return new Response(JSON.stringify({ message: "Invalid user name or password" }), {
          status: 401,
        });
      }
      return new Response(
        JSON.stringify({ access_token: "a", refresh_token: "r", device_key: nextKey, user }),
      );
    }),
  );
});

afterEach(() => vi.unstubAllGlobals());

describe("the device key", () => {
  it("is sent with every later sign-in of its user, after signing out too", async () => {
    await requestLogin("ann", "right");
    expect(sent[0]).toEqual({ username: "ann", password: "right" });
    await clearAuth();
    localStorage.clear();
    await expect(requestLogin("ann", "wrong")).rejects.toThrow("Invalid user name or password");
    await requestLogin("ann", "right");
    expect(sent.slice(1).map((body) => body.device_key)).toEqual(["key-1", "key-1"]);
  });

  it("belongs to one user name", async () => {
    await requestLogin("ann", "right");
    nextKey = "key-2";
    await requestLogin("ben", "right");
    await requestLogin("ann", "right");
    await requestLogin("ben", "right");
    expect(sent.map((body) => body.device_key)).toEqual([undefined, undefined, "key-1", "key-2"]);
  });

  it("is replaced by the one the service answers", async () => {
    await requestLogin("ann", "right");
    nextKey = "key-2";
    await requestLogin("ann", "right");
    await requestLogin("ann", "right");
    expect(sent.map((body) => body.device_key)).toEqual([undefined, "key-1", "key-2"]);
  });
});
