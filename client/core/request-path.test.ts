import "fake-indexeddb/auto";

import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { getStoredValue, storeAuth } from "./auth-store";
import { markReachable, markUnreachable, REQUEST_TIMEOUT_MS } from "./connectivity";
import { dbClear } from "./local-store";
import { fetchAPI, getSyncType } from "./service-client";
import { onSessionEnd } from "./session-end";
import { currentUser, setCurrentUser } from "./session-state";
import { addToSyncQueue, getSyncQueue, refusedWrites } from "./sync-queue";
import { processSyncQueue } from "./sync-replay";

interface Call {
  url: string;
  method: string;
  headers: Record<string, string>;
  body?: string;
}

const user = { id: "u1", name: "Ann", role: "admin", business_id: "b1" };
let calls: Call[];
let sessionEnds: Array<string | undefined>;

// Stands in for the service: `answer` decides each response.
function serve(answer: (call: Call) => Response | Promise<Response>) {
  vi.stubGlobal(
    "fetch",
    vi.fn(async (url: string, init: RequestInit = {}) => {
      const call = {
        url,
        method: init.method ?? "GET",
        headers: (init.headers ?? {}) as Record<string, string>,
        body: init.body as string | undefined,
      };
      calls.push(call);
      if (init.signal?.aborted) throw init.signal.reason;
      return answer(call);
    }),
  );
}

const json = (status: number, body: unknown) => new Response(JSON.stringify(body), { status });

// The "offline" event marks the service unreachable; after "online" the
// probe finds it answering.
function setOnline(online: boolean) {
  vi.spyOn(navigator, "onLine", "get").mockReturnValue(online);
  if (online) markReachable();
  else markUnreachable();
}

beforeEach(async () => {
  calls = [];
  sessionEnds = [];
  onSessionEnd((reason) => {
    sessionEnds.push(reason);
    setCurrentUser(null);
  });
  markReachable();
  await dbClear("auth");
  await dbClear("syncQueue");
  localStorage.clear();
  await storeAuth("token-1", "refresh-1", user, Date.now() + 60 * 60 * 1000);
  setCurrentUser(user);
  setOnline(true);
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("getSyncType", () => {
  it.each([
    ["/tabs/t1/orders", "order"],
    ["/tabs/t1/orders/o1", "order"],
    ["/orders", "order"],
    ["/payments", "payment"],
    ["/customers", "customer"],
    ["/customers/c1", "customer"],
    ["/customers/c1/open-tab", "tab"],
    ["/drinks/d1/stock", "drink"],
    ["/settings/currency", null],
    ["/tabs/t1", null],
    ["/warehouse/w1", null],
    ["/audit-logs", null],
  ])("%s is %s", (path, type) => {
    expect(getSyncType(path)).toBe(type);
  });
});

describe("fetchAPI", () => {
  it("sends the bearer token and reads an empty answer as null", async () => {
    serve(() => new Response("", { status: 204 }));
    expect(await fetchAPI("/tabs/t1", { method: "PUT", body: "{}" })).toBeNull();
    expect(calls[0].headers.Authorization).toBe("Bearer token-1");
    expect(calls[0].headers["Content-Type"]).toBe("application/json");
  });

  it("refreshes once after a 401 and repeats the request with the new token", async () => {
    serve((call) => {
      if (call.url.endsWith("/auth/refresh")) return json(200, { access_token: "token-2", user });
      return call.headers.Authorization === "Bearer token-2" ? json(200, [1]) : json(401, {});
    });
    expect(await fetchAPI("/customers")).toEqual([1]);
    expect(calls.map((call) => call.url.replace(/^.*:\d+/, ""))).toEqual([
      "/customers",
      "/auth/refresh",
      "/customers",
    ]);
    expect(await getStoredValue("refresh_token")).toBe("refresh-1");
  });

  it("reports a second 401 as an HTTP error without a second refresh", async () => {
    serve((call) =>
      call.url.endsWith("/auth/refresh")
        ? json(200, { access_token: "token-2", user })
        : json(401, {}),
    );
    await expect(fetchAPI("/customers")).rejects.toThrow("HTTP 401");
    expect(calls.filter((call) => call.url.endsWith("/auth/refresh"))).toHaveLength(1);
  });

  it.each([401, 403])(
    "ends the session when the service refuses the refresh (%i)",
    async (status) => {
      serve((call) =>
        call.url.endsWith("/auth/refresh") ? json(status, { message: "no" }) : json(401, {}),
      );
      await expect(fetchAPI("/customers")).rejects.toThrow("Session expired");
      expect(sessionEnds).not.toEqual([]);
    },
  );

  it("fails at once without a token", async () => {
    await dbClear("auth");
    localStorage.clear();
    serve(() => json(200, []));
    await expect(fetchAPI("/customers")).rejects.toThrow("Session expired - no token");
    expect(calls).toEqual([]);
    expect(sessionEnds).toEqual(["Session expired. Please log in again."]);
  });
});

describe("writes while the service cannot be reached", () => {
  const down = () => Promise.reject(new TypeError("Failed to fetch"));
  const orderBody = '{"drink_id":"d1","quantity":1}';

  it("queues a write with its path, method, business, key and a client-made id", async () => {
    setOnline(false);
    serve(down);
    const answer = await fetchAPI("/tabs/t1/orders", { method: "POST", body: orderBody });
    expect(answer).toEqual({ offline: true, queued: true });
    const [entry] = await getSyncQueue();
    expect(entry).toMatchObject({
      type: "order",
      action: "create",
      path: "/tabs/t1/orders",
      method: "POST",
      businessId: "b1",
      userId: "u1",
      data: { drink_id: "d1", quantity: 1, id: expect.any(String) },
    });
    expect(entry.idempotencyKey).toEqual(expect.any(String));
  });

  // navigator.onLine stays true: the internet is down, the local link is up.
  it.each([
    ["a network error", down],
    ["a 502", () => json(502, {})],
    ["a 503", () => json(503, {})],
    ["a 504", () => json(504, {})],
  ])("queues a sale after %s while the platform reports a connection", async (_, answer) => {
    serve(answer);
    expect(await fetchAPI("/payments", { method: "POST", body: '{"amount":5}' })).toEqual({
      offline: true,
      queued: true,
    });
    expect(await getSyncQueue()).toHaveLength(1);
  });

  it("gives every request a time limit and queues a write that runs out of it", async () => {
    const limits: number[] = [];
    vi.spyOn(AbortSignal, "timeout").mockImplementation((ms) => {
      limits.push(ms);
      return AbortSignal.abort(new DOMException("The operation timed out", "TimeoutError"));
    });
    serve(() => json(201, {}));
    expect(await fetchAPI("/payments", { method: "POST", body: "{}" })).toMatchObject({
      queued: true,
    });
    expect(limits).toEqual([REQUEST_TIMEOUT_MS]);
  });

  it.each([400, 403, 404, 409, 500])(
    "passes a refusal (%i) on without queueing",
    async (status) => {
      serve(() => json(status, { message: "no" }));
      await expect(fetchAPI("/payments", { method: "POST", body: "{}" })).rejects.toThrow(
        `HTTP ${status}`,
      );
      expect(await getSyncQueue()).toEqual([]);
    },
  );

  it.each([
    ["a read", "/customers", undefined],
    ["a settings write", "/settings/currency", "PUT"],
  ])("never queues %s", async (_, path, method) => {
    setOnline(false);
    serve(down);
    await expect(
      fetchAPI(path, { method, body: method ? '{"value":"x"}' : undefined }),
    ).rejects.toThrow();
    expect(await getSyncQueue()).toEqual([]);
  });

  it.each([
    ["opening a tab", "/customers/c1/open-tab", "POST", true],
    ["a walk-in line", "/orders", "POST", true],
    ["a new customer", "/customers", "POST", true],
    ["a payment", "/payments", "POST", true],
    ["a customer change", "/customers/c1", "PUT", false],
    ["a new drink", "/drinks", "POST", false],
  ])("gives %s a client-made id: %s", async (_, path, method, withId) => {
    serve(() => json(201, {}));
    await fetchAPI(path, { method, body: "{}" });
    const sent = JSON.parse(calls[0].body!);
    expect(sent.id !== undefined).toBe(withId);
  });

  it("keeps the caller's own id", async () => {
    serve(() => json(201, {}));
    await fetchAPI("/customers/c1/open-tab", { method: "POST", body: '{"id":"tab-1"}' });
    expect(JSON.parse(calls[0].body!).id).toBe("tab-1");
  });

  it("sends to a service that answers though the browser reports no network link", async () => {
    // A till whose only service runs on the same machine has no link at all.
    vi.spyOn(navigator, "onLine", "get").mockReturnValue(false);
    serve(() => json(201, {}));
    expect(await fetchAPI("/payments", { method: "POST", body: "{}" })).toEqual({});
    expect(await getSyncQueue()).toEqual([]);
  });

  it("queues a write behind waiting ones, so none overtakes another", async () => {
    setOnline(false);
    serve(down);
    await fetchAPI("/customers/c1/open-tab", { method: "POST", body: '{"id":"tab-1"}' });
    setOnline(true);
    // The service answers again, but the tab is not there yet: the order
    // must wait behind the tab's opening instead of going first.
    let release!: () => void;
    const held = new Promise<void>((resolve) => (release = resolve));
    serve(async () => {
      await held;
      return json(201, {});
    });
    const ordering = fetchAPI("/tabs/tab-1/orders", { method: "POST", body: orderBody });
    expect(await ordering).toMatchObject({ queued: true });
    release();
    await processSyncQueue();
    await vi.waitFor(async () => expect(await getSyncQueue()).toEqual([]));
    expect(calls.map((call) => call.url.replace(/^.*:\d+/, ""))).toEqual([
      "/customers/c1/open-tab",
      "/tabs/tab-1/orders",
    ]);
  });
});

describe("replay of the queue", () => {
  async function queue(path: string, method = "POST", data: object = {}) {
    return addToSyncQueue("order", "create", data, {
      path,
      method,
      businessId: "b1",
      userId: "u1",
      idempotencyKey: `key ${path}`,
      description: `write to ${path}`,
    });
  }
  const paths = () => calls.map((call) => call.url.replace(/^.*:\d+/, ""));

  it("replays each entry once, in order, to its own path and method, with its first key", async () => {
    await queue("/tabs/t1/orders", "POST", { quantity: 2 });
    await queue("/tabs/t1/orders/o9", "DELETE");
    serve(() => new Response("", { status: 201 }));
    await Promise.all([processSyncQueue(), processSyncQueue()]);
    expect(calls.map((call) => [call.method, call.body, call.headers["Idempotency-Key"]])).toEqual([
      ["POST", '{"quantity":2}', "key /tabs/t1/orders"],
      ["DELETE", undefined, "key /tabs/t1/orders/o9"],
    ]);
    expect(await getSyncQueue()).toEqual([]);
  });

  it.each([
    ["a network error", () => Promise.reject(new TypeError("Failed to fetch"))],
    ["a 500", () => json(500, {})],
    ["a 503", () => json(503, {})],
    ["a 408", () => json(408, {})],
    ["a 429", () => json(429, {})],
  ])("stops at %s, keeps the order and counts no attempt", async (_, answer) => {
    await queue("/a");
    await queue("/b");
    serve(answer);
    for (let pass = 0; pass < 4; pass++) {
      markReachable();
      await processSyncQueue();
    }
    expect(new Set(paths())).toEqual(new Set(["/a"]));
    const entries = await getSyncQueue();
    expect(entries.map((entry) => [entry.path, entry.attempts, entry.failed])).toEqual([
      ["/a", 0, undefined],
      ["/b", 0, undefined],
    ]);
  });

  it("counts a refusal, goes on with the next entry, and sets the entry aside after the third", async () => {
    await queue("/refused");
    await queue("/fine");
    serve((call) =>
      call.url.endsWith("/refused")
        ? json(404, { message: "Drink d1 was not found" })
        : new Response("", { status: 201 }),
    );
    for (let pass = 0; pass < 4; pass++) await processSyncQueue();
    expect(paths()).toEqual(["/refused", "/fine", "/refused", "/refused"]);
    const [entry] = await refusedWrites("b1");
    expect(entry).toMatchObject({
      path: "/refused",
      attempts: 3,
      failed: true,
      lastError: "Drink d1 was not found",
      description: "write to /refused",
    });
  });

  it("moves a tab's waiting writes to the tab the customer already had", async () => {
    await addToSyncQueue(
      "tab",
      "create",
      { id: "ours", customer_id: "c1" },
      {
        path: "/customers/c1/open-tab",
        method: "POST",
        businessId: "b1",
        userId: "u1",
        idempotencyKey: "k1",
        description: "",
      },
    );
    await queue("/tabs/ours/orders", "POST", { drink_id: "d1" });
    await queue("/payments", "POST", { tab_id: "ours", amount: 5 });
    serve((call) =>
      call.url.endsWith("/open-tab")
        ? json(409, { message: "Jane already has an open tab today", tab: { id: "theirs" } })
        : json(201, {}),
    );
    await processSyncQueue();
    expect(paths()).toEqual(["/customers/c1/open-tab", "/tabs/theirs/orders", "/payments"]);
    expect(JSON.parse(calls[2].body!)).toEqual({ tab_id: "theirs", amount: 5 });
    expect(await getSyncQueue()).toEqual([]);
  });

  it("keeps another business's entries until one of its users signs in", async () => {
    await addToSyncQueue(
      "payment",
      "create",
      { amount: 5 },
      {
        path: "/payments",
        method: "POST",
        businessId: "b2",
        userId: "u2",
        idempotencyKey: "k",
        description: "",
      },
    );
    serve(() => new Response("", { status: 201 }));
    await processSyncQueue();
    expect(calls).toEqual([]);
    expect(await getSyncQueue()).toHaveLength(1);
  });

  it("stops, keeping the queue, when the service ends the session", async () => {
    await queue("/a");
    serve(() => json(401, {}));
    await processSyncQueue();
    expect(currentUser).toBeNull();
    expect(await getSyncQueue()).toHaveLength(1);
  });
});
