// Tells the start screen whether the service answers.
import { API_BASE } from "./service-url";

export async function checkServiceHealth(fetchImpl: typeof fetch = fetch): Promise<boolean> {
  try {
    const response = await fetchImpl(`${API_BASE}/health`);
    return response.ok && (await response.json()).status === "ok";
  } catch {
    return false;
  }
}

export async function showServiceStatus(element: HTMLElement): Promise<void> {
  const reachable = await checkServiceHealth();
  element.dataset.state = reachable ? "online" : "offline";
  element.textContent = reachable
    ? "Service connected"
    : `Service not reachable at ${API_BASE}: start it with "make run"`;
}
