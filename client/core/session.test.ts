import "fake-indexeddb/auto";

import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { getStoredValue, storeAuth } from "./auth-store";
import { restoreCurrentBar, currentBarId, setCurrentBar } from "./current-bar";
import { dbClear } from "./local-store";
import { markReachable } from "./connectivity";
import { onSessionEnd } from "./session-end";
import {
  cancelTokenRefresh,
  getAccessToken,
  scheduleTokenRefresh,
  TOKEN_LIFETIME_MS,
} from "./tokens";

const user = { id: "u1", name: "Ann", role: "admin", business_id: "b1" };
const MINUTE = 60 * 1000;
let refreshes: string[];
let sessionEnds: number;
// How the stand-in service answers a refresh: a fresh token unless set.
let refreshAnswer: (() => Response | Promise<Response>) | null;

// Lets the local database (which runs on setImmediate, never faked here)
// finish the work a fired timer started.
async function settle(): Promise<void> {
  for (let round = 0; round < 30; round++) await new Promise((done) => setImmediate(done));
}

beforeEach(async () => {
  await dbClear("auth");
  localStorage.clear();
  refreshes = [];
  sessionEnds = 0;
  refreshAnswer = null;
  markReachable();
  onSessionEnd(() => {
    sessionEnds += 1;
  });
  vi.stubGlobal(
    "fetch",
    vi.fn(async (_url: string, init: RequestInit) => {
      const { refresh_token } = JSON.parse(init.body as string);
      refreshes.push(refresh_token);
      if (refreshAnswer) return refreshAnswer();
      return new Response(JSON.stringify({ access_token: `fresh-${refreshes.length}`, user }));
    }),
  );
});

afterEach(() => {
  cancelTokenRefresh();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("access token lifetime", () => {
  it.each([
    ["well before expiry", 10 * MINUTE, "old", 0],
    ["inside the last two minutes", 1.5 * MINUTE, "fresh-1", 1],
    ["after expiry", -MINUTE, "fresh-1", 1],
  ])("%s", async (_, remaining, expected, refreshCount) => {
    await storeAuth("old", "refresh-1", user, Date.now() + remaining);
    expect(await getAccessToken()).toBe(expected);
    expect(refreshes).toHaveLength(refreshCount);
  });

  it("keeps the refresh token when the answer brings none", async () => {
    await storeAuth("old", "refresh-1", user, Date.now() - MINUTE);
    await getAccessToken();
    expect(await getStoredValue("refresh_token")).toBe("refresh-1");
    expect(await getStoredValue("token_expiry")).toBeGreaterThan(
      Date.now() + TOKEN_LIFETIME_MS - MINUTE,
    );
  });
});

describe("a refresh the service does not answer", () => {
  // The till keeps its session: only the service's refusal ends it.
  it.each([
    ["a network error", () => Promise.reject(new TypeError("Failed to fetch")), "old", 0],
    ["a 503", () => new Response("", { status: 503 }), "old", 0],
    ["a 500", () => new Response("", { status: 500 }), "old", 0],
    ["an answer that is not JSON", () => new Response("<html>"), "old", 0],
    ["a 401", () => new Response("", { status: 401 }), null, 1],
    ["a 403", () => new Response("", { status: 403 }), null, 1],
  ])("after %s", async (_, answer, token, ends) => {
    refreshAnswer = answer;
    await storeAuth("old", "refresh-1", user, Date.now() - MINUTE);
    expect(await getAccessToken()).toBe(token);
    expect(sessionEnds).toBe(ends);
  });

  it("shares one refresh among requests that find the token expiring together", async () => {
    await storeAuth("old", "refresh-1", user, Date.now() - MINUTE);
    const tokens = await Promise.all([getAccessToken(), getAccessToken(), getAccessToken()]);
    expect(new Set(tokens)).toEqual(new Set(["fresh-1"]));
    expect(refreshes).toHaveLength(1);
  });

  it("is tried again by the timer, with growing pauses, until it succeeds", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
    refreshAnswer = () => Promise.reject(new TypeError("Failed to fetch"));
    await storeAuth("old", "refresh-1", user, Date.now() - MINUTE);
    await scheduleTokenRefresh();
    await vi.advanceTimersByTimeAsync(1000);
    await settle();
    expect(refreshes).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(30_000);
    await settle();
    expect(refreshes).toHaveLength(2);
    refreshAnswer = null;
    await vi.advanceTimersByTimeAsync(60_000);
    await settle();
    expect(refreshes).toHaveLength(3);
    expect(await getStoredValue("access_token")).toBe("fresh-3");
    expect(sessionEnds).toBe(0);
  });
});

describe("scheduleTokenRefresh", () => {
  it("fires 2 minutes before expiry, then again after each refresh", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
    await storeAuth("old", "refresh-1", user, Date.now() + 10 * MINUTE);
    await scheduleTokenRefresh();
    await vi.advanceTimersByTimeAsync(8 * MINUTE - 1000);
    await settle();
    expect(refreshes).toEqual([]);
    await vi.advanceTimersByTimeAsync(1000);
    await settle();
    expect(refreshes).toEqual(["refresh-1"]);
    await vi.advanceTimersByTimeAsync(TOKEN_LIFETIME_MS - 2 * MINUTE);
    await settle();
    expect(refreshes).toHaveLength(2);
  });

  it("fires after one second when the time has passed", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
    await storeAuth("old", "refresh-1", user, Date.now() - 60 * MINUTE);
    await scheduleTokenRefresh();
    await vi.advanceTimersByTimeAsync(999);
    await settle();
    expect(refreshes).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    await settle();
    expect(refreshes).toHaveLength(1);
  });
});

describe("restoreCurrentBar", () => {
  const fetched = [
    { id: "bar-1", name: "One" },
    { id: "bar-2", name: "Two" },
  ];

  it.each([
    ["a fetched bar", "bar-2", fetched, "bar-2", "bar-2"],
    ["a reserved id", "main", fetched, "main", "main"],
    ["a bar that is gone", "bar-9", fetched, "bar-1", "bar-1"],
    ["a bar that is gone, with no bars left", "bar-9", [], null, "bar-9"],
    ["nothing saved", null, fetched, "unchanged", null],
  ])("%s", (_, saved, bars, current, savedAfter) => {
    setCurrentBar("unchanged");
    if (saved) localStorage.setItem("zovavav_current_bar", saved);
    restoreCurrentBar(bars);
    expect(currentBarId).toBe(current);
    expect(localStorage.getItem("zovavav_current_bar")).toBe(savedAfter);
  });
});
