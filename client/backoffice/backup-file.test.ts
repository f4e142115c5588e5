import { describe, expect, it } from "vitest";

import { backupFileName, buildBackup, parseBackup } from "./backup-file";

const GOOD = {
  version: "1.0",
  exportDate: "2026-12-14T18:00:00.000Z",
  drinks: [{ id: "d1", name: "Lager", price: 2.5, stock: 10 }],
  customers: [{ id: "c1", name: "Dana" }],
  tabs: [{ tab: { id: "t1", customer_id: "c1", status: "open" }, customer_name: "Dana" }],
  settings: [{ key: "currency", value: "USD" }],
  warehouse: [{ id: "w1", name: "Crate" }],
};

const with_ = (changes: Record<string, unknown>) => JSON.stringify({ ...GOOD, ...changes });

describe("checking a backup file before a restore", () => {
  it("accepts a whole backup, and one with only a version and empty drinks", () => {
    expect(parseBackup(JSON.stringify(GOOD))).toMatchObject(GOOD);
    expect(parseBackup('{"version":"1.0","drinks":[]}')).toMatchObject({
      drinks: [],
      customers: [],
      tabs: [],
      settings: [],
      warehouse: [],
    });
  });

  it.each([
    ["not JSON", "{", "not JSON"],
    ["no version", with_({ version: undefined }), "no version"],
    ["an empty version", with_({ version: "" }), "no version"],
    ["no drinks", with_({ drinks: undefined }), "no drinks"],
    ["null drinks", with_({ drinks: null }), "no drinks"],
    ["a member that is no list", with_({ customers: { id: "c1" } }), "customers is not a list"],
    [
      "a drink without a name",
      with_({ drinks: [{ id: "d1", price: 1 }] }),
      "drinks record 1 has a bad name",
    ],
    [
      "a drink with a text price",
      with_({ drinks: [GOOD.drinks[0], { name: "Wine", price: "2" }] }),
      "drinks record 2 has a bad price",
    ],
    [
      "a customer that is no object",
      with_({ customers: ["Dana"] }),
      "customers record 1 has a bad record",
    ],
    [
      "a tab without its tab",
      with_({ tabs: [{ customer_name: "Dana" }] }),
      "tabs record 1 has a bad tab",
    ],
    [
      "a tab without customer",
      with_({ tabs: [{ tab: { id: "t1" } }] }),
      "tabs record 1 has a bad tab.customer_id",
    ],
    [
      "a setting without value",
      with_({ settings: [{ key: "currency" }] }),
      "settings record 1 has a bad value",
    ],
    [
      "a warehouse item with a numeric id",
      with_({ warehouse: [{ id: 7, name: "Crate" }] }),
      "warehouse record 1 has a bad id",
    ],
  ])("refuses %s", (_, text, reason) => {
    expect(() => parseBackup(text)).toThrow(`Invalid backup file: ${reason}`);
  });
});

describe("writing a backup", () => {
  it("leaves the supervisor password and its flag out and names the file by the UTC date", () => {
    const now = new Date("2026-12-14T23:30:00.000Z");
    const backup = buildBackup(
      {
        drinks: [],
        customers: [],
        tabs: [],
        settings: [
          { key: "supervisorPassword", value: "secret" },
          { key: "supervisorPasswordSet", value: "true" },
          { key: "currency", value: "ZAR" },
        ],
        warehouse: [],
      },
      now,
    );
    expect(Object.keys(backup)).toEqual([
      "version",
      "exportDate",
      "drinks",
      "customers",
      "tabs",
      "settings",
      "warehouse",
    ]);
    expect(backup.settings).toEqual([{ key: "currency", value: "ZAR" }]);
    expect(backup.exportDate).toBe("2026-12-14T23:30:00.000Z");
    expect(backupFileName(now)).toBe("tapro_backup_2026-12-14.json");
  });
});
