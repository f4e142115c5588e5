import { beforeEach, describe, expect, it, vi } from "vitest";

import { fetchReportRows } from "./report-api";
import { loadLeaderboard, switchLeaderboardPeriod } from "./leaderboard";

vi.mock("./report-api", () => ({ fetchReportRows: vi.fn() }));

// Answers that arrive when the test says so.
function held<T>() {
  let answer!: (value: T) => void;
  const promise = new Promise<T>((resolve) => (answer = resolve));
  return { promise, answer };
}

const names = () =>
  [...document.querySelectorAll("#leaderboard-body .leaderboard-name")].map((n) => n.textContent);

describe("the leaderboard", () => {
  beforeEach(() => {
    document.body.innerHTML = `<button data-period="weekly" class="active"></button>
      <button data-period="monthly"></button><div id="leaderboard-body"></div>`;
  });

  it("shows the period pressed last, whatever order the answers come in", async () => {
    const weekly = held<unknown[]>();
    const monthly = held<unknown[]>();
    vi.mocked(fetchReportRows).mockImplementation(
      (path: string) => (path.includes("weekly") ? weekly.promise : monthly.promise) as never,
    );
    const first = loadLeaderboard("weekly");
    switchLeaderboardPeriod("monthly");
    monthly.answer([{ bartender_name: "Month Star", total_sales: 5 }]);
    await vi.waitFor(() => expect(names()).toEqual(["Month Star"]));
    weekly.answer([{ bartender_name: "Week Star", total_sales: 9 }]);
    await first;
    expect(names()).toEqual(["Month Star"]);
    expect(document.querySelector(".active")?.getAttribute("data-period")).toBe("monthly");
  });

  it("says so when the period has no rows, and when the answer fails", async () => {
    vi.mocked(fetchReportRows).mockResolvedValueOnce([]);
    await loadLeaderboard("alltime");
    expect(document.getElementById("leaderboard-body")!.textContent).toContain(
      "No performance data for this period",
    );
    vi.mocked(fetchReportRows).mockRejectedValueOnce(new Error("HTTP 500"));
    vi.spyOn(console, "error").mockImplementation(() => {});
    await loadLeaderboard("alltime");
    expect(document.getElementById("leaderboard-body")!.textContent).toContain(
      "Failed to load leaderboard",
    );
  });
});
