import { describe, expect, it } from "vitest";

import { csvField, csvText, parseCSV, toCSV } from "./csv";

describe("writing CSV", () => {
  it.each([
    ["Castle Lager", "Castle Lager"],
    ["Smith, Jones & Co", '"Smith, Jones & Co"'],
    ['The "Best" Ale', '"The ""Best"" Ale"'],
    ["two\nlines", '"two\nlines"'],
    ["=SUM(A1:A9)", "'=SUM(A1:A9)"],
    ["+27 555", "'+27 555"],
    ["-rum", "'-rum"],
    ["@home", "'@home"],
    ['=HYPERLINK("x", "y")', '"\'=HYPERLINK(""x"", ""y"")"'],
    [-2.5, "-2.5"],
    [0, "0"],
    [null, ""],
    [undefined, ""],
  ])("writes %j as %j", (value, written) => {
    expect(csvField(value)).toBe(written);
  });

  it("ends every line with a line feed", () => {
    expect(
      toCSV([
        ["Name", "Stock"],
        ["Stout", 4],
      ]),
    ).toBe("Name,Stock\nStout,4\n");
  });
});

describe("reading CSV", () => {
  it.each([
    [
      "a,b\n1,2\n",
      [
        ["a", "b"],
        ["1", "2"],
      ],
    ],
    [
      "a,b\r\n1,2",
      [
        ["a", "b"],
        ["1", "2"],
      ],
    ],
    ['"x, y","say ""hi"""\n', [["x, y", 'say "hi"']]],
    ['"two\nlines",z\n', [["two\nlines", "z"]]],
    [
      "a,,c\n\n\nd,e,\n",
      [
        ["a", "", "c"],
        ["d", "e", ""],
      ],
    ],
    ["", []],
  ])("reads %j", (text, rows) => {
    expect(parseCSV(text)).toEqual(rows);
  });

  it("reads back what it writes", () => {
    const rows = [
      ["Name", "Supplier", "Note"],
      ["Smith, Jones", 'The "Best"', "line one\nline two"],
      ["=1+1", "", "plain"],
    ];
    expect(parseCSV(toCSV(rows)).map((row) => row.map(csvText))).toEqual(rows);
  });
});
