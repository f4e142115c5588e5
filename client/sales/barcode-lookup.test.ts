import { describe, expect, it } from "vitest";

import type { Drink } from "../records/catalogue";
import { findDrinkByBarcode } from "./barcode-lookup";

const list: Drink[] = [
  { id: "lager", name: "Lager", barcode: "BR001" },
  { id: "no-code", name: "House Wine" },
  { id: "stout", name: "Stout", barcode: "5000112637722" },
  { id: "lager-2", name: "Lager again", barcode: "BR001" },
  { id: "cider", name: "Cider", barcode: " BR002" },
];

describe("findDrinkByBarcode", () => {
  it.each([
    ["an exact code", "5000112637722", "stout"],
    ["a shared code: the first in list order", "BR001", "lager"],
    ["the code in another case", "br001", undefined],
    ["a code that only contains the text", "BR00", undefined],
    ["a code with its own blank kept", " BR002", "cider"],
    ["the code without that blank", "BR002", undefined],
    ["an empty code, never a drink without one", "", undefined],
  ])("%s", (_, code, expected) => {
    expect(findDrinkByBarcode(code, list)?.id).toBe(expected);
  });
});
