import { describe, expect, it } from "vitest";

import type { AuditLogEntry } from "../records/audit-log";
import type { LogQuery } from "./report-api";
import { LogReader, readLog } from "./log-reader";

// A log served the way the service does: newest first, `until` exclusive,
// at most `limit` entries.
function serviceOf(log: AuditLogEntry[]) {
  const asked: LogQuery[] = [];
  const fetchPage = async (query: LogQuery) => {
    asked.push(query);
    return log
      .filter((entry) => !query.until || entry.created_at! < query.until)
      .sort((a, b) =>
        a.created_at! < b.created_at!
          ? 1
          : a.created_at! > b.created_at!
            ? -1
            : a.id! < b.id!
              ? 1
              : -1,
      )
      .slice(0, query.limit);
  };
  return { fetchPage, asked };
}

const at = (id: string, second: number, millis = 0) => ({
  id,
  action: "a",
  created_at: `2026-12-14T10:00:${String(second).padStart(2, "0")}.${String(millis).padStart(3, "0")}Z`,
});

describe("reading the log page by page", () => {
  it("loses and repeats no entry when a page ends inside one millisecond", async () => {
    const log = [at("a", 1), at("b", 2), at("c", 2), at("d", 2), at("e", 3), at("f", 4)];
    const { fetchPage, asked } = serviceOf(log);
    const reader = new LogReader({ barId: "x" }, 3, fetchPage);
    const ids: string[] = [];
    while (!reader.exhausted) ids.push(...(await reader.next()).map((entry) => entry.id!));
    expect(ids).toEqual(["f", "e", "d", "c", "b", "a"]);
    expect(asked.every((query) => query.barId === "x")).toBe(true);
  });

  it("stops at the most entries asked for and says the read is not complete", async () => {
    const log = Array.from({ length: 30 }, (_, index) => at(`e${index}`, index));
    const { fetchPage } = serviceOf(log);
    const reader = new LogReader({}, 10, fetchPage);
    expect((await reader.next()).map((entry) => entry.id)[0]).toBe("e29");
    const read = await readLog({}, 10, fetchPage);
    expect(read.entries).toHaveLength(10);
    expect(read.complete).toBe(false);
  });

  it("is exhausted after a short page", async () => {
    const reader = new LogReader({}, 10, serviceOf([at("a", 1)]).fetchPage);
    expect(await reader.next()).toHaveLength(1);
    expect(reader.exhausted).toBe(true);
    expect(await reader.next()).toEqual([]);
  });
});
