import "fake-indexeddb/auto";

import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { getStoredValue, storeAuth } from "./auth-store";
import { dbClear } from "./local-store";
import { fetchAPI, getSyncType } from "./service-client";
import { setCurrentUser } from "./session-state";
import { addToSyncQueue, getSyncQueue } from "./sync-queue";
import { processSyncQueue } from "./sync-replay";

interface Call {
  url: string;
  method: string;
  headers: Record<string, string>;
  body?: string;
}

const user = { id: "u1", name: "Ann", role: "admin", business_id: "b1" };
let calls: Call[];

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
      return answer(call);
    }),
  );
}

const json = (status: number, body: unknown) => new Response(JSON.stringify(body), { status });

function setOnline(online: boolean) {
  vi.spyOn(navigator, "onLine", "get").mockReturnValue(online);
}

beforeEach(async () => {
  calls = [];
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

  it("signs out when the refresh is refused", async () => {
    serve(() => json(401, { message: "no" }));
    await expect(fetchAPI("/customers")).rejects.toThrow("Session expired");
    expect(await getStoredValue("access_token")).toBeNull();
  });

  it("fails at once without a token", async () => {
    await dbClear("auth");
    localStorage.clear();
    serve(() => json(200, []));
    await expect(fetchAPI("/customers")).rejects.toThrow("Session expired - no token");
    expect(calls).toEqual([]);
  });
});

describe("offline queue", () => {
  const down = () => Promise.reject(new TypeError("Failed to fetch"));

  it("queues a write with its path, method, business and idempotency key", async () => {
    setOnline(false);
    serve(down);
    const answer = await fetchAPI("/tabs/t1/orders", {
      method: "POST",
      body: '{"drink_id":"d1","quantity":1}',
    });
    expect(answer).toEqual({ offline: true, queued: true });
    const [entry] = await getSyncQueue();
    expect(entry).toMatchObject({
      type: "order",
      action: "create",
      path: "/tabs/t1/orders",
      method: "POST",
      businessId: "b1",
      userId: "u1",
      data: { drink_id: "d1", quantity: 1 },
    });
    expect(entry.idempotencyKey).toBe(calls[0].headers["Idempotency-Key"]);
  });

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

  it("passes a failure on while the platform reports a connection", async () => {
    serve(down);
    await expect(fetchAPI("/payments", { method: "POST", body: "{}" })).rejects.toThrow(
      "Failed to fetch",
    );
    expect(await getSyncQueue()).toEqual([]);
  });

  it("replays each entry once, to its own path and method, with its first key", async () => {
    setOnline(false);
    serve(down);
    await fetchAPI("/tabs/t1/orders", { method: "POST", body: '{"quantity":2}' });
    await fetchAPI("/tabs/t1/orders/o9", { method: "DELETE" });
    const firstKeys = calls.map((call) => call.headers["Idempotency-Key"]);

    setOnline(true);
    calls = [];
    serve(() => new Response("", { status: 201 }));
    await Promise.all([processSyncQueue(), processSyncQueue()]);
    expect(calls.map((call) => [call.method, call.url.replace(/^.*:\d+/, ""), call.body])).toEqual([
      ["POST", "/tabs/t1/orders", '{"quantity":2}'],
      ["DELETE", "/tabs/t1/orders/o9", undefined],
    ]);
    expect(calls.map((call) => call.headers["Idempotency-Key"])).toEqual(firstKeys);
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
      },
    );
    serve(() => new Response("", { status: 201 }));
    await processSyncQueue();
    expect(calls).toEqual([]);
    expect(await getSyncQueue()).toHaveLength(1);
  });

  it("counts failed replays and skips an entry after its third", async () => {
    await addToSyncQueue("customer", "update", { name: "x" });
    serve(() => json(500, {}));
    for (let pass = 0; pass < 4; pass++) await processSyncQueue();
    expect(calls).toHaveLength(3);
    expect(calls[0]).toMatchObject({ method: "PUT" });
    expect((await getSyncQueue())[0]).toMatchObject({ attempts: 3, failed: true });
  });
});
