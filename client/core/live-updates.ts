// The live update stream: the service's events for this business, read with
// fetch so that it can carry the bearer token. Tab events refresh the tab list,
// and so does a stream opened again after it ended or failed: events sent
// meanwhile never reach this page.
import type { TabListEntry } from "../records/tab";
import { redrawTabsList } from "./navigation";
import { API_BASE } from "./service-url";
import { currentUser } from "./session-state";
import { SseParser } from "./sse-parser";
import { getAccessToken } from "./tokens";
import { setTabs, tabs } from "./list-state";
import { refreshTabs } from "./working-lists";

export const RECONNECT_DELAY_MS = 5000;

let stream: AbortController | null = null;
let reconnectTimer: ReturnType<typeof setTimeout> | null = null;

export function handleLiveEvent(data: string): void {
  let event: { type?: string; tab_id?: string };
  try {
    event = JSON.parse(data);
  } catch (error) {
    console.warn("Live event ignored: not JSON", error);
    return;
  }
  if (event.type === "tab_created" || event.type === "tab_updated") {
    void refreshTabs();
  } else if (event.type === "tab_deleted") {
    const gone = (entry: TabListEntry) =>
      entry.id === event.tab_id || entry.tab?.id === event.tab_id;
    setTabs(tabs.filter((entry) => !gone(entry)));
    redrawTabsList();
    void refreshTabs();
  }
}

function scheduleReconnect(): void {
  if (reconnectTimer !== null) return;
  reconnectTimer = setTimeout(() => {
    reconnectTimer = null;
    if (currentUser) void connectSSE(true);
  }, RECONNECT_DELAY_MS);
}

async function readStream(response: Response, controller: AbortController): Promise<void> {
  const reader = response.body!.pipeThrough(new TextDecoderStream()).getReader();
  const parser = new SseParser(handleLiveEvent);
  while (!controller.signal.aborted) {
    const { value, done } = await reader.read();
    if (done) break;
    parser.push(value);
  }
}

export async function connectSSE(afterInterruption = false): Promise<void> {
  disconnectSSE();
  const token = await getAccessToken();
  if (!token) return;
  const controller = new AbortController();
  stream = controller;
  try {
    const response = await fetch(`${API_BASE}/events`, {
      headers: { Authorization: `Bearer ${token}`, Accept: "text/event-stream" },
      signal: controller.signal,
    });
    if (!response.ok || !response.body) throw new Error(`HTTP ${response.status}`);
    if (afterInterruption) void refreshTabs();
    await readStream(response, controller);
  } catch (error) {
    if (!controller.signal.aborted) console.warn("Live updates interrupted", error);
  }
  // The stream ended or failed on its own: try again later while signed in.
  if (!controller.signal.aborted && stream === controller) scheduleReconnect();
}

export function disconnectSSE(): void {
  stream?.abort();
  stream = null;
  if (reconnectTimer !== null) clearTimeout(reconnectTimer);
  reconnectTimer = null;
}
