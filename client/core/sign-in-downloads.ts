// The platform buttons of the sign-in screen: a link for each installer that
// is really there, a greyed "Coming Soon" for every other platform.
import { html, setHtml, type SafeHtml } from "./html";
import { availableDownloads, PLATFORMS, type PlatformInfo } from "./platform-downloads";
import { loadSiteConfig } from "./site-config";

export function signInDownloadButton(info: PlatformInfo, link: string | null): SafeHtml {
  if (!link) {
    return html`<span class="download-btn coming-soon" data-platform="${info.platform}"
      >${info.icon} ${info.name}<small>Coming Soon</small></span
    >`;
  }
  const target =
    info.platform === "android" ? html`target="_blank" rel="noopener"` : html`download`;
  return html`<a class="download-btn active" data-platform="${info.platform}" href="${link}" ${target}
    >${info.icon} ${info.name}</a
  >`;
}

export async function showSignInDownloads(): Promise<void> {
  const container = document.getElementById("download-buttons");
  if (!container) return;
  const links = await availableDownloads(await loadSiteConfig("site-config.json"));
  setHtml(
    container,
    html`${PLATFORMS.map((info) => signInDownloadButton(info, links.get(info.platform) ?? null))}`,
  );
}
