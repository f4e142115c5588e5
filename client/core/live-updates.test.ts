import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { connectSSE, disconnectSSE, RECONNECT_DELAY_MS } from "./live-updates";
import { setCurrentUser } from "./session-state";
import { refreshTabs } from "./working-lists";

vi.mock("./tokens", () => ({ getAccessToken: async () => "token" }));
vi.mock("./working-lists", () => ({ refreshTabs: vi.fn(async () => {}) }));

// A stream that sends its opening comment and ends, as when the service ends it.
const endedStream = () => new Response(": connected\n\n");
// A stream that stays open.
const openStream = () => new Response(new ReadableStream({ start() {} }));

beforeEach(() => {
  vi.useFakeTimers();
  setCurrentUser({
    id: "u1",
    name: "Ann",
    username: "ann",
    role: "admin",
    business_id: "b1",
    business_name: "Blue Lagoon",
  });
  vi.mocked(refreshTabs).mockClear();
});

afterEach(() => {
  disconnectSSE();
  setCurrentUser(null);
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("the live update stream", () => {
  it("reads the tab list afresh when it opens again after it ended, not when it first opens", async () => {
    const answers = [endedStream(), openStream()];
    const fetch = vi.fn(async () => answers.shift()!);
    vi.stubGlobal("fetch", fetch);

    await connectSSE();
    expect(refreshTabs).not.toHaveBeenCalled();

    await vi.advanceTimersByTimeAsync(RECONNECT_DELAY_MS);
    expect(fetch).toHaveBeenCalledTimes(2);
    expect(refreshTabs).toHaveBeenCalledTimes(1);
  });

  it("reads nothing while the service cannot be reached, and the tab list once it can", async () => {
    const fetch = vi
      .fn()
      .mockResolvedValueOnce(endedStream())
      .mockRejectedValueOnce(new TypeError("Failed to fetch"))
      .mockResolvedValueOnce(openStream());
    vi.stubGlobal("fetch", fetch);

    await connectSSE();
    await vi.advanceTimersByTimeAsync(RECONNECT_DELAY_MS);
    expect(refreshTabs).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(RECONNECT_DELAY_MS);
    expect(fetch).toHaveBeenCalledTimes(3);
    expect(refreshTabs).toHaveBeenCalledTimes(1);
  });
});
