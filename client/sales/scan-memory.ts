// What one opening of the camera scanner remembers between frames: the last
// code it handled (the same code is not handled again until another one is
// seen or the scanner is opened anew) and the pause after an unmatched code,
// during which no detection runs.
export const UNMATCHED_PAUSE_MS = 2000;

export class ScanMemory {
  private lastCode: string | null = null;
  private cooling = false;

  get coolingDown(): boolean {
    return this.cooling;
  }

  // True when `code` differs from the last one handled; it becomes the last.
  takeNew(code: string): boolean {
    if (code === this.lastCode) return false;
    this.lastCode = code;
    return true;
  }

  startCooldown(onEnd: () => void): void {
    this.cooling = true;
    setTimeout(() => {
      this.cooling = false;
      onEnd();
    }, UNMATCHED_PAUSE_MS);
  }
}
