import { describe, expect, it, vi } from "vitest";

import { html, type SafeHtml } from "../core/html";
import { renderOverviewTab } from "./overview-tab";
import { showReportsPage, showReportTab } from "./reports-page";
import { renderStockFlowTab } from "./stock-flow-tab";
import { renderTopDrinksTab } from "./top-drinks";

vi.mock("./overview-tab", () => ({ renderOverviewTab: vi.fn(), startOverviewLoaders: vi.fn() }));
vi.mock("./stock-flow-tab", () => ({ renderStockFlowTab: vi.fn(), downloadStockFlow: vi.fn() }));
vi.mock("./top-drinks", () => ({ renderTopDrinksTab: vi.fn(), loadTopDrinks: vi.fn() }));

function held() {
  let answer!: (value: SafeHtml) => void;
  const promise = new Promise<SafeHtml>((resolve) => (answer = resolve));
  return { promise, answer };
}

const area = () => document.getElementById("report-area")!.textContent!.trim();

describe("the report area", () => {
  it("shows the tab pressed last, whatever order the answers come in", async () => {
    document.body.innerHTML = `<main id="main-content"></main>`;
    const overview = held();
    const stock = held();
    const drinks = held();
    vi.mocked(renderOverviewTab).mockReturnValue(overview.promise);
    vi.mocked(renderStockFlowTab).mockReturnValue(stock.promise);
    vi.mocked(renderTopDrinksTab).mockReturnValue(drinks.promise);

    showReportsPage();
    showReportTab("stock");
    showReportTab("drinks");
    drinks.answer(html`drinks table`);
    await vi.waitFor(() => expect(area()).toBe("drinks table"));
    stock.answer(html`stock table`);
    overview.answer(html`overview`);
    await new Promise((resolve) => setTimeout(resolve, 10));
    expect(area()).toBe("drinks table");
    expect(document.querySelector(".report-tab.active")?.getAttribute("data-tab")).toBe("drinks");
  });

  it("says the reports failed to load when the tab's reading fails", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    vi.mocked(renderTopDrinksTab).mockRejectedValue(new Error("HTTP 500"));
    showReportsPage();
    await vi.waitFor(() => expect(area()).toContain("Failed to load reports"));
  });
});
