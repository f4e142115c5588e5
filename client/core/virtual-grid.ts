// A grid of equal cards that draws only the rows in sight (and a few around
// them), so that a catalogue of thousands of drinks costs no more per
// keystroke or scroll than the few dozen cards on screen.
import { html, setHtml, type SafeHtml } from "./html";

export interface GridShape {
  minColumnWidth: number;
  rowHeight: number;
  gap: number;
}

// Rows drawn beyond each edge of the visible area.
const SPARE_ROWS = 3;

export class VirtualGrid<T> {
  private items: readonly T[] = [];
  private frame = 0;
  private drawnRange = "";
  private readonly content: HTMLElement;
  private readonly resizeWatch: ResizeObserver;

  constructor(
    private readonly viewport: HTMLElement,
    private readonly shape: GridShape,
    private readonly renderItem: (item: T) => SafeHtml,
  ) {
    this.content = document.createElement("div");
    this.content.className = "virtual-grid";
    viewport.replaceChildren(this.content);
    viewport.addEventListener("scroll", () => this.scheduleDraw(), { passive: true });
    this.resizeWatch = new ResizeObserver(() => this.scheduleDraw());
    this.resizeWatch.observe(viewport);
  }

  // A new list starts at the top; the same list changed in place (a stock
  // figure after a change) keeps the place the user scrolled to.
  setItems(items: readonly T[], keepScroll = false): void {
    this.items = items;
    if (!keepScroll) this.viewport.scrollTop = 0;
    this.drawnRange = "";
    this.draw();
  }

  private columns(): number {
    const { minColumnWidth, gap } = this.shape;
    const width = this.viewport.clientWidth || minColumnWidth;
    return Math.max(1, Math.floor((width + gap) / (minColumnWidth + gap)));
  }

  private scheduleDraw(): void {
    if (!this.viewport.isConnected) return this.resizeWatch.disconnect();
    if (this.frame) return;
    this.frame = requestAnimationFrame(() => {
      this.frame = 0;
      this.draw();
    });
  }

  private draw(): void {
    const { rowHeight, gap } = this.shape;
    const columns = this.columns();
    const rows = Math.ceil(this.items.length / columns);
    const pitch = rowHeight + gap;
    // Before the first layout the viewport has no height: draw a screenful.
    const visibleHeight = this.viewport.clientHeight || 1000;
    const firstRow = Math.max(0, Math.floor(this.viewport.scrollTop / pitch) - SPARE_ROWS);
    const lastRow = Math.min(
      rows,
      Math.ceil((this.viewport.scrollTop + visibleHeight) / pitch) + SPARE_ROWS,
    );
    const range = `${columns}:${firstRow}:${lastRow}`;
    if (range === this.drawnRange) return;
    this.drawnRange = range;
    this.content.style.height = `${Math.max(0, rows * pitch - gap)}px`;
    setHtml(
      this.content,
      html`<div
        class="virtual-grid-window"
        style="transform: translateY(${firstRow * pitch}px); grid-template-columns: repeat(${columns}, minmax(0, 1fr)); grid-auto-rows: ${rowHeight}px; gap: ${gap}px"
      >
        ${this.items.slice(firstRow * columns, lastRow * columns).map(this.renderItem)}
      </div>`,
    );
  }
}
