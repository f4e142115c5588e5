// Whether the service answers. The browser's online flag knows only the
// local link: with the internet down and the LAN up it stays true, so a
// failed request, a timeout or a 502/503/504 marks the service unreachable
// too. While it is, a probe of /health with growing pauses notices when it
// answers again, also when no "online" event ever comes.
import { API_BASE } from "./service-url";

type Listener = (reachable: boolean) => void;

// A request that has not answered by then counts as the service being away.
export const REQUEST_TIMEOUT_MS = 10_000;

const FIRST_PROBE_MS = 2000;
const LONGEST_PROBE_MS = 30_000;
const PROBE_TIMEOUT_MS = 5000;

let reachable = true;
let probeDelay = FIRST_PROBE_MS;
let probeTimer: ReturnType<typeof setTimeout> | null = null;
const listeners = new Set<Listener>();

// Offline: the service did not answer. The browser's offline flag alone
// does not decide it: a till with no network link may still reach a service
// on the same machine, so losing the link only starts the probe.
export function isOffline(): boolean {
  return !reachable;
}

export function onConnectivityChange(listener: Listener): void {
  listeners.add(listener);
}

export function markUnreachable(): void {
  if (!reachable) return;
  reachable = false;
  listeners.forEach((listener) => listener(false));
  scheduleProbe();
}

export function markReachable(): void {
  if (probeTimer !== null) clearTimeout(probeTimer);
  probeTimer = null;
  probeDelay = FIRST_PROBE_MS;
  if (reachable) return;
  reachable = true;
  listeners.forEach((listener) => listener(true));
}

function scheduleProbe(): void {
  if (probeTimer !== null || reachable) return;
  probeTimer = setTimeout(() => {
    probeTimer = null;
    void probeService();
  }, probeDelay);
  probeDelay = Math.min(probeDelay * 2, LONGEST_PROBE_MS);
}

export async function probeService(): Promise<void> {
  try {
    const response = await fetch(`${API_BASE}/health`, {
      signal: AbortSignal.timeout(PROBE_TIMEOUT_MS),
    });
    if (response.ok) {
      markReachable();
      return;
    }
  } catch {
    // Still unreachable: the next probe waits longer.
  }
  scheduleProbe();
}
