import { describe, expect, it } from "vitest";

import { drawCode128, generateBarcode } from "./barcode";

describe("generateBarcode", () => {
  it.each([
    [0, "BR0000008"],
    [0.123456, "BR1234569"],
    [0.9999999, "BR9999992"],
  ])("random %f gives %s", (random, code) => {
    expect(generateBarcode(() => random)).toBe(code);
  });

  it("always gives nine characters whose last digit checks the others", () => {
    for (let i = 0; i < 2000; i++) {
      const code = generateBarcode();
      expect(code).toMatch(/^BR\d{7}$/);
      const digits = [...code.slice(2, 8)].reduce((sum, digit) => sum + Number(digit), 0);
      expect(Number(code[8])).toBe((66 + 82 + digits) % 10);
    }
  });
});

describe("drawCode128", () => {
  it("draws bars for any text without reading it as markup", () => {
    const svg = document.createElementNS("http://www.w3.org/2000/svg", "svg");
    drawCode128(svg, '<img src=x onerror="alert(1)">', { moduleWidth: 1.2, height: 40 });
    expect(svg.querySelectorAll("rect").length).toBeGreaterThan(10);
    expect(svg.querySelector("img")).toBeNull();
    expect(svg.querySelector("text")).toBeNull();
  });
});
