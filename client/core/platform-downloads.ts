// The platforms the product is offered on and where each one's installer is.
// A platform without a built installer says "Coming Soon" instead of linking
// a file that is not there.
import type { SiteConfig } from "./site-config";

export type Platform = "linux" | "macos" | "ios" | "android" | "windows";

export interface PlatformInfo {
  platform: Platform;
  icon: string;
  name: string;
  blurb: string;
  buttonText: string;
}

export const PLATFORMS: PlatformInfo[] = [
  {
    platform: "linux",
    icon: "🐧",
    name: "Linux",
    blurb: "Desktop app for Debian and Ubuntu",
    buttonText: "Download .deb",
  },
  {
    platform: "macos",
    icon: "🍎",
    name: "macOS",
    blurb: "Download for Mac computers",
    buttonText: "Download .dmg",
  },
  { platform: "ios", icon: "📱", name: "iOS", blurb: "iPhone & iPad app", buttonText: "" },
  {
    platform: "android",
    icon: "🤖",
    name: "Android",
    blurb: "Phone & tablet app",
    buttonText: "Download .apk",
  },
  {
    platform: "windows",
    icon: "🪟",
    name: "Windows",
    blurb: "PC desktop app",
    buttonText: "Download .exe",
  },
];

// A file name alone: no folder, no parent, nothing that leaves downloads/.
export function isPlainFileName(name: string): boolean {
  return name !== "" && name !== "." && name !== ".." && !/[/\\]/.test(name);
}

const isWebAddress = (link: string) => /^https?:\/\//i.test(link);

// Where the platform's button leads, or null for "Coming Soon". Installers
// are files in downloads/; Android's is a release page elsewhere.
export function downloadLink(platform: Platform, config: SiteConfig): string | null {
  if (platform === "ios") return null;
  const value = config.downloads[platform].trim();
  if (platform === "android") return isWebAddress(value) ? value : null;
  return isPlainFileName(value) ? `/downloads/${encodeURIComponent(value)}` : null;
}

// Whether a file of downloads/ is really there: a server that does not have
// it answers with an error or with a page. Only the headers are read.
// Hosts answer a file they do not hold with the POS page. Its type says so
// on an HTTP host; the desktop window's answers reach the page without a
// type, so the start of the body is read too (an installer never begins like
// a page).
export async function isTheEntryPage(response: Response): Promise<boolean> {
  if ((response.headers.get("Content-Type") ?? "").startsWith("text/html")) return true;
  const reader = response.body?.getReader();
  const first = reader ? (await reader.read()).value : undefined;
  const start = new TextDecoder().decode(first?.subarray(0, 64)).trimStart().toLowerCase();
  return start.startsWith("<!doctype html") || start.startsWith("<html");
}

// Only the first piece of an installer is read; the rest is never fetched.
export async function installerIsPresent(link: string): Promise<boolean> {
  if (!link.startsWith("/downloads/")) return true;
  const controller = new AbortController();
  try {
    const response = await fetch(link, { signal: controller.signal, cache: "no-store" });
    return response.ok && !(await isTheEntryPage(response));
  } catch {
    return false;
  } finally {
    controller.abort();
  }
}

// The links that really lead somewhere, by platform (null: "Coming Soon").
export async function availableDownloads(
  config: SiteConfig,
): Promise<Map<Platform, string | null>> {
  const entries = await Promise.all(
    PLATFORMS.map(async ({ platform }) => {
      const link = downloadLink(platform, config);
      const present = link !== null && (await installerIsPresent(link));
      return [platform, present ? link : null] as const;
    }),
  );
  return new Map(entries);
}
