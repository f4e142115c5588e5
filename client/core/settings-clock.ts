// The settings page's clock, in the business's time zone.
import { settings } from "./settings";
import { isValidTimeZone } from "./timezones";

const CLOCK_TICK_MS = 1000;
let clockTimer: ReturnType<typeof setInterval> | null = null;

// The time alone (when the page is drawn) or the full date text.
export function describeClock(timeOnly: boolean, now = new Date()): string {
  if (!isValidTimeZone(settings.timezone)) {
    return timeOnly ? now.toLocaleTimeString() : now.toString();
  }
  if (timeOnly) {
    return now.toLocaleTimeString("en-US", {
      timeZone: settings.timezone,
      hour: "2-digit",
      minute: "2-digit",
      second: "2-digit",
    });
  }
  return now.toLocaleString("en-US", { timeZone: settings.timezone });
}

function showClock(text: string): void {
  const clock = document.getElementById("settings-clock");
  if (clock) clock.textContent = text;
}

export function updateSettingsDisplay(): void {
  showClock(isValidTimeZone(settings.timezone) ? describeClock(true) : new Date().toString());
}

// Runs for the rest of the page's life; opening the page again replaces it.
export function startTimeUpdate(): void {
  if (clockTimer !== null) clearInterval(clockTimer);
  clockTimer = setInterval(() => {
    if (document.getElementById("settings-clock")) showClock(describeClock(false));
  }, CLOCK_TICK_MS);
}
