import { describe, expect, it } from "vitest";

import { RequestError } from "../core/request-error";
import type { RequestOptions } from "../core/service-client";
import { parseBackup } from "./backup-file";
import { describeOutcome, restoreSteps, runRestore } from "./backup-restore";

const HELD = {
  drinks: [{ id: "d-old", name: "Old Lager" }],
  customers: [{ id: "c-old", name: "Old Dana" }],
  warehouse: [{ id: "w-old", name: "Old Crate" }],
  tabs: [{ tab: { id: "t-old" }, customer_name: "Old Dana" }],
};

const BACKUP = parseBackup(
  JSON.stringify({
    version: "1.0",
    drinks: [
      { id: "d1", name: "Lager", price: 2, warehouse_id: "w-gone" },
      { id: "d2", name: "Wine", price: 3, warehouse_id: "w1" },
    ],
    customers: [{ id: "c1", name: "Dana" }],
    warehouse: [{ id: "w1", name: "Crate" }],
    tabs: [{ tab: { id: "t1", customer_id: "c1" }, customer_name: "Dana" }],
    settings: [
      { key: "currency", value: "ZAR" },
      { key: "supervisorPassword", value: "from a file" },
    ],
  }),
);

// A service that answers every request, refusing or dropping those named.
function service(refuse: Record<string, RequestError> = {}) {
  const sent: string[] = [];
  const send = async (path: string, options: RequestOptions) => {
    const request = `${options.method} ${path}`;
    sent.push(request);
    if (refuse[request]) throw refuse[request];
    return {};
  };
  return { send, sent };
}

const refused = (status: number, message: string) =>
  new RequestError(`HTTP ${status}`, "refused", status, { message });

describe("restoring a backup", () => {
  it("deletes what the till holds, then creates the file's records and writes its settings, never a supervisor password", async () => {
    const { send, sent } = service();
    const outcome = await runRestore(restoreSteps(HELD, BACKUP), send);
    expect(sent).toEqual([
      "DELETE /drinks/d-old",
      "DELETE /customers/c-old",
      "DELETE /warehouse/w-old",
      "DELETE /tabs/t-old",
      "POST /warehouse",
      "POST /drinks",
      "POST /drinks",
      "POST /customers",
      "POST /tabs",
      "PUT /settings/currency",
    ]);
    expect(outcome).toEqual({ deleted: 4, created: 6, refused: [], interrupted: false });
  });

  it("sends each record whole but for a link to a warehouse item the file lacks, and the setting as its value", () => {
    const steps = restoreSteps(HELD, BACKUP);
    expect(JSON.parse(steps[5].options.body!)).toEqual({ id: "d1", name: "Lager", price: 2 });
    expect(JSON.parse(steps[6].options.body!)).toEqual({
      id: "d2",
      name: "Wine",
      price: 3,
      warehouse_id: "w1",
    });
    expect(JSON.parse(steps[8].options.body!)).toEqual(BACKUP.tabs[0]);
    expect(JSON.parse(steps[9].options.body!)).toEqual({ value: "ZAR" });
  });

  it("counts refusals, names them and goes on", async () => {
    const { send, sent } = service({
      "DELETE /drinks/d-old": refused(409, "Cannot delete Old Lager: orders refer to it"),
      "POST /tabs": refused(400, "Field bar_id names no bar of this business"),
    });
    const outcome = await runRestore(restoreSteps(HELD, BACKUP), send);
    expect(sent).toHaveLength(10);
    expect(outcome.deleted).toBe(3);
    expect(outcome.created).toBe(5);
    expect(describeOutcome(outcome)).toBe(
      "Deleted 3, created 5, refused 2: drink Old Lager (Cannot delete Old Lager: orders refer to it); " +
        "tab Dana (Field bar_id names no bar of this business)",
    );
  });

  it("stops at once when the service can no longer be reached", async () => {
    const { send, sent } = service({
      "POST /customers": new RequestError("Network error", "unreachable"),
    });
    const outcome = await runRestore(restoreSteps(HELD, BACKUP), send);
    expect(sent.at(-1)).toBe("POST /customers");
    expect(sent).toHaveLength(8);
    expect(outcome).toMatchObject({ deleted: 4, created: 3, interrupted: true });
  });

  it("names only the first three refusals", () => {
    const refusals = ["a", "b", "c", "d"].map((label) => ({ label, reason: "no" }));
    expect(describeOutcome({ deleted: 0, created: 0, refused: refusals, interrupted: false })).toBe(
      "Deleted 0, created 0, refused 4: a (no); b (no); c (no); ...",
    );
  });
});
