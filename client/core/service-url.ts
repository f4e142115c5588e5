// The service's base address, chosen once when the page loads.
import { desktopShell } from "./desktop-shell";

declare const __TAPRO_PRODUCTION_API__: string;

export interface PageOrigin {
  hasDesktopShell: boolean;
  // The service the desktop shell names, when it names one.
  shellServiceUrl?: string;
  userAgent: string;
  protocol: string;
  hostname: string;
}

export const LOCAL_SERVICE_URL = "http://localhost:3000";

// Inside the desktop shell the page talks to the service the shell names, or
// else, as on public hosts, to the production service; a page served from
// this machine talks to the local one.
export function chooseApiBase(page: PageOrigin, productionUrl: string): string {
  if (page.hasDesktopShell || page.userAgent.includes("Tapro")) {
    return page.shellServiceUrl || productionUrl;
  }
  const isLocal =
    page.protocol === "file:" || page.hostname === "localhost" || page.hostname === "127.0.0.1";
  return isLocal ? LOCAL_SERVICE_URL : productionUrl;
}

export const API_BASE = chooseApiBase(
  {
    hasDesktopShell: desktopShell() !== null,
    shellServiceUrl: desktopShell()?.serviceUrl,
    userAgent: navigator.userAgent,
    protocol: location.protocol,
    hostname: location.hostname,
  },
  __TAPRO_PRODUCTION_API__,
);
