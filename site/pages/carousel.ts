// The screenshot carousel: one slide at a time, moved by its arrows and dots
// and on its own every 5 seconds, wrapping round at both ends.
export const SLIDE_INTERVAL_MS = 5000;

export function wrapIndex(index: number, count: number): number {
  return ((index % count) + count) % count;
}

export function setupCarousel(root: HTMLElement): void {
  const track = root.querySelector<HTMLElement>(".carousel-track")!;
  const count = track.children.length;
  const dots = root.querySelector<HTMLElement>(".carousel-dots")!;
  dots.replaceChildren(
    ...Array.from({ length: count }, (_, index) => {
      const dot = document.createElement("button");
      dot.type = "button";
      dot.className = "dot";
      dot.dataset.slide = String(index);
      dot.setAttribute("aria-label", `Screenshot ${index + 1}`);
      return dot;
    }),
  );
  let current = 0;
  let timer: ReturnType<typeof setInterval> | undefined;
  const show = (index: number) => {
    current = wrapIndex(index, count);
    track.style.transform = `translateX(-${current * 100}%)`;
    root.dataset.current = String(current);
    dots
      .querySelectorAll(".dot")
      .forEach((dot, at) => dot.classList.toggle("active", at === current));
  };
  // A manual move starts the 5 seconds afresh.
  const restartTimer = () => {
    clearInterval(timer);
    timer = setInterval(() => show(current + 1), SLIDE_INTERVAL_MS);
  };
  root.addEventListener("click", (event) => {
    const button = (event.target as HTMLElement).closest<HTMLElement>("[data-step], [data-slide]");
    if (!button) return;
    show(
      button.dataset.step ? current + Number(button.dataset.step) : Number(button.dataset.slide),
    );
    restartTimer();
  });
  show(0);
  restartTimer();
}

// Leaves out a screenshot that cannot be loaded, rather than showing a broken
// picture among the slides.
export async function dropMissingSlides(track: HTMLElement): Promise<void> {
  const slides = [...track.querySelectorAll<HTMLImageElement>("img.slide")];
  await Promise.all(
    slides.map(async (slide) => {
      try {
        await slide.decode();
      } catch {
        slide.remove();
      }
    }),
  );
}
