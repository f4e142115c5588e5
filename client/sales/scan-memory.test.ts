import { afterEach, describe, expect, it, vi } from "vitest";

import { ScanMemory, UNMATCHED_PAUSE_MS } from "./scan-memory";

afterEach(() => {
  vi.useRealTimers();
});

describe("ScanMemory", () => {
  it.each([
    ["a code held in front of the camera is handled once", ["A", "A", "A"], [true, false, false]],
    ["another code, then the first again", ["A", "B", "A"], [true, true, true]],
    ["codes that differ only in case", ["abc", "ABC"], [true, true]],
  ])("%s", (_, codes, handled) => {
    const memory = new ScanMemory();
    expect(codes.map((code) => memory.takeNew(code))).toEqual(handled);
  });

  it("pauses for two seconds after an unmatched code, then calls back once", () => {
    vi.useFakeTimers();
    const memory = new ScanMemory();
    const ended = vi.fn();
    expect(memory.coolingDown).toBe(false);
    memory.startCooldown(ended);
    vi.advanceTimersByTime(UNMATCHED_PAUSE_MS - 1);
    expect([memory.coolingDown, ended.mock.calls.length]).toEqual([true, 0]);
    vi.advanceTimersByTime(1);
    expect([memory.coolingDown, ended.mock.calls.length]).toEqual([false, 1]);
  });

  it("the same unmatched code after the pause is still not handled again", () => {
    vi.useFakeTimers();
    const memory = new ScanMemory();
    memory.takeNew("X");
    memory.startCooldown(() => {});
    vi.advanceTimersByTime(UNMATCHED_PAUSE_MS);
    expect(memory.takeNew("X")).toBe(false);
  });
});
