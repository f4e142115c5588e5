// The service's base address, chosen once when the page loads.

declare const __TAPRO_PRODUCTION_API__: string;

export interface PageOrigin {
  hasDesktopShell: boolean;
  userAgent: string;
  protocol: string;
  hostname: string;
}

export const LOCAL_SERVICE_URL = "http://localhost:3000";

// Inside the desktop shell and on public hosts the page talks to the
// production service; a page served from this machine talks to the local one.
export function chooseApiBase(page: PageOrigin, productionUrl: string): string {
  if (page.hasDesktopShell || page.userAgent.includes("Tapro")) return productionUrl;
  const isLocal =
    page.protocol === "file:" || page.hostname === "localhost" || page.hostname === "127.0.0.1";
  return isLocal ? LOCAL_SERVICE_URL : productionUrl;
}

export const API_BASE = chooseApiBase(
  {
    hasDesktopShell: "__DESKTOP_SHELL__" in window,
    userAgent: navigator.userAgent,
    protocol: location.protocol,
    hostname: location.hostname,
  },
  __TAPRO_PRODUCTION_API__,
);
