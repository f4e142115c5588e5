import "fake-indexeddb/auto";

import { beforeEach, describe, expect, it, vi } from "vitest";

import { clearAuth, getStoredUser, getStoredValue, readAccessToken, storeAuth } from "./auth-store";
import { dbClear, openDB } from "./local-store";
import { addToSyncQueue, getSyncQueue, markFailed, markSynced } from "./sync-queue";

const user = { id: "u1", name: "Ann", role: "admin", business_id: "b1" };

beforeEach(async () => {
  await dbClear("auth");
  await dbClear("syncQueue");
  localStorage.clear();
});

describe("openDB", () => {
  it("opens once and creates the four stores with their indexes", async () => {
    const open = vi.spyOn(indexedDB, "open");
    const first = await openDB();
    expect(await openDB()).toBe(first);
    expect(open).not.toHaveBeenCalled();
    expect([...first.objectStoreNames].sort()).toEqual([
      "auth",
      "cache",
      "deviceKeys",
      "syncQueue",
    ]);
    const queue = first.transaction("syncQueue").objectStore("syncQueue");
    expect([...queue.indexNames].sort()).toEqual(["created", "synced", "type"]);
  });
});

describe("sync queue", () => {
  it("lists entries in creation order", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    const ids: string[] = [];
    for (let i = 0; i < 5; i++) {
      vi.setSystemTime(1_700_000_000_000 + i * 7);
      ids.push((await addToSyncQueue("order", "create", { n: i })).id);
    }
    vi.useRealTimers();
    const entries = await getSyncQueue();
    expect(entries.map((entry) => entry.id)).toEqual(ids);
    expect(entries.map((entry) => (entry.data as { n: number }).n)).toEqual([0, 1, 2, 3, 4]);
    expect(entries[0]).toMatchObject({ synced: false, attempts: 0, type: "order" });
  });

  it("is empty when nothing is queued", async () => {
    expect(await getSyncQueue()).toEqual([]);
  });

  it("marks an entry failed on its third failure and ignores missing ids", async () => {
    const { id } = await addToSyncQueue("payment", "create", {});
    for (const expectedFailed of [undefined, undefined, true]) {
      await markFailed(id);
      const [entry] = await getSyncQueue();
      expect(entry.failed).toBe(expectedFailed);
      expect(entry.lastAttempt).toBeTypeOf("number");
    }
    expect((await getSyncQueue())[0].attempts).toBe(3);
    await expect(markFailed("gone")).resolves.toBeUndefined();
    await markSynced(id);
    expect(await getSyncQueue()).toEqual([]);
  });
});

describe("auth values", () => {
  it("falls back to Web Storage copies and writes the access token back", async () => {
    localStorage.setItem("access_token", "from-copy");
    expect(await readAccessToken()).toBe("from-copy");
    expect(await getStoredValue("access_token")).toBe("from-copy");
  });

  it("treats an unparsable user copy as absent", async () => {
    localStorage.setItem("user", "{not json");
    expect(await getStoredUser()).toBeNull();
  });

  it.each([
    ["id 0", { ...user, id: "0" }],
    ["no id", { ...user, id: "" }],
    ["role invalid", { ...user, role: "invalid" }],
    ["name Invalid", { ...user, name: "Invalid" }],
  ])("clears everything for an invalid stored user (%s)", async (_, invalid) => {
    await storeAuth("a", "r", invalid, 1);
    expect(await getStoredUser()).toBeNull();
    expect(await getStoredValue("access_token")).toBeNull();
    expect(localStorage.getItem("refresh_token")).toBeNull();
  });

  it("stores four records and their copies, and clears them", async () => {
    await storeAuth("a", "r", user, 42);
    expect(await getStoredUser()).toEqual(user);
    expect(localStorage.getItem("token_expiry")).toBe("42");
    await clearAuth();
    expect(await getStoredValue("user")).toBeNull();
    expect(localStorage.getItem("access_token")).toBeNull();
  });
});
