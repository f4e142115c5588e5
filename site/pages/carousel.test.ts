import { afterEach, expect, it, vi } from "vitest";

import { setupCarousel, SLIDE_INTERVAL_MS, wrapIndex } from "./carousel";

afterEach(() => vi.useRealTimers());

it.each([
  [-1, 4],
  [5, 0],
  [2, 2],
])("index %i of five slides wraps to %i", (index, wrapped) => {
  expect(wrapIndex(index, 5)).toBe(wrapped);
});

it("moves back from the first slide to the fifth, and on by itself", () => {
  vi.useFakeTimers();
  document.body.innerHTML = `<div id="c"><div class="carousel-track">${"<img>".repeat(5)}</div>
    <button data-step="-1"></button><div class="carousel-dots"></div></div>`;
  const root = document.getElementById("c")!;
  setupCarousel(root);
  expect(root.querySelectorAll(".dot")).toHaveLength(5);
  root.querySelector<HTMLElement>("[data-step]")!.click();
  expect(root.dataset.current).toBe("4");
  expect(root.querySelectorAll(".dot")[4].classList.contains("active")).toBe(true);
  vi.advanceTimersByTime(SLIDE_INTERVAL_MS);
  expect(root.dataset.current).toBe("0");
});
