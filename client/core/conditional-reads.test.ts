import "fake-indexeddb/auto";

import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { storeAuth } from "./auth-store";
import { forgetKeptAnswers } from "./conditional-reads";
import { markReachable } from "./connectivity";
import { dbClear } from "./local-store";
import { sendToService } from "./service-client";
import { setCurrentUser } from "./session-state";
import { logout } from "./sign-out";

interface Call {
  url: string;
  ifNoneMatch: string | undefined;
}

const ann = { id: "u1", name: "Ann", role: "admin", business_id: "b1" };
const ben = { id: "u2", name: "Ben", role: "bartender", business_id: "b1" };
let calls: Call[];

// Stands in for the service: each path has a body and an ETag, and a
// request that names the current ETag gets a 304.
function serve(lists: Record<string, { etag: string | null; body: unknown }>) {
  vi.stubGlobal(
    "fetch",
    vi.fn(async (url: string, init: RequestInit = {}) => {
      const headers = (init.headers ?? {}) as Record<string, string>;
      const path = new URL(url).pathname;
      calls.push({ url: path, ifNoneMatch: headers["If-None-Match"] });
      if (path === "/auth/logout" || path === "/audit-logs")
        return new Response(null, { status: 204 });
      const { etag, body } = lists[path];
      if (etag && headers["If-None-Match"] === etag) return new Response(null, { status: 304 });
      return new Response(JSON.stringify(body), {
        status: 200,
        headers: etag ? { ETag: etag } : {},
      });
    }),
  );
}

const read = (path: string) => sendToService(path, {});
const conditions = () => calls.map((call) => `${call.url} ${call.ifNoneMatch ?? "-"}`);

beforeEach(async () => {
  calls = [];
  forgetKeptAnswers();
  markReachable();
  await dbClear("auth");
  await storeAuth("token-1", "refresh-1", ann, Date.now() + 60 * 60 * 1000);
  setCurrentUser(ann);
});

afterEach(() => {
  vi.unstubAllGlobals();
});

describe("conditional list reads", () => {
  it("keeps a tagged answer and serves the service's 304 from it", async () => {
    serve({ "/drinks": { etag: '"v1"', body: [{ id: "d1" }] } });
    const first = await read("/drinks");
    const second = await read("/drinks");
    expect(second).toEqual([{ id: "d1" }]);
    expect(second).toBe(first);
    expect(conditions()).toEqual(["/drinks -", '/drinks "v1"']);
  });

  it("takes a changed answer in place of the kept one", async () => {
    const lists = { "/tabs": { etag: '"v1"', body: ["old"] as unknown } };
    serve(lists);
    await read("/tabs");
    lists["/tabs"] = { etag: '"v2"', body: ["new"] };
    expect(await read("/tabs")).toEqual(["new"]);
    expect(await read("/tabs")).toEqual(["new"]);
    expect(conditions()).toEqual(["/tabs -", '/tabs "v1"', '/tabs "v2"']);
  });

  it("keeps answers apart by URL and by user", async () => {
    serve({
      "/drinks": { etag: '"d"', body: ["drinks"] },
      "/customers": { etag: '"c"', body: ["customers"] },
    });
    await read("/drinks");
    expect(await read("/customers")).toEqual(["customers"]);
    setCurrentUser(ben);
    expect(await read("/drinks")).toEqual(["drinks"]);
    expect(conditions()).toEqual(["/drinks -", "/customers -", "/drinks -"]);
  });

  it("keeps nothing from an answer without an ETag", async () => {
    serve({ "/warehouse": { etag: null, body: [] } });
    await read("/warehouse");
    await read("/warehouse");
    expect(conditions()).toEqual(["/warehouse -", "/warehouse -"]);
  });

  it("asks again without the condition when a 304 finds nothing kept", async () => {
    serve({ "/drinks": { etag: '"v1"', body: ["d1"] } });
    await read("/drinks");
    const service = vi.mocked(fetch).getMockImplementation()!;
    vi.mocked(fetch).mockImplementation(async (url, init) => {
      forgetKeptAnswers();
      return service(url, init);
    });
    expect(await read("/drinks")).toEqual(["d1"]);
    expect(conditions()).toEqual(["/drinks -", '/drinks "v1"', "/drinks -"]);
  });

  it("keeps no answer that arrives after its reader signed out", async () => {
    serve({ "/drinks": { etag: '"v1"', body: ["d1"] } });
    const service = vi.mocked(fetch).getMockImplementation()!;
    vi.mocked(fetch).mockImplementation(async (url, init) => {
      setCurrentUser(null);
      return service(url, init);
    });
    await read("/drinks");
    setCurrentUser(ann);
    vi.mocked(fetch).mockImplementation(service);
    await read("/drinks");
    expect(conditions()).toEqual(["/drinks -", "/drinks -"]);
  });

  it("forgets every kept answer at sign-out", async () => {
    serve({ "/drinks": { etag: '"v1"', body: ["d1"] } });
    await read("/drinks");
    await logout();
    await storeAuth("token-2", "refresh-2", ann, Date.now() + 60 * 60 * 1000);
    setCurrentUser(ann);
    calls = [];
    await read("/drinks");
    expect(conditions()).toEqual(["/drinks -"]);
  });
});
