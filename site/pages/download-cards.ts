// The landing page's download cards: a button for each installer that is
// really there, "Coming Soon" for every other platform.
import { html, type SafeHtml } from "../../client/core/html";
import { PLATFORMS, type Platform, type PlatformInfo } from "../../client/core/platform-downloads";

export function downloadCard(info: PlatformInfo, link: string | null): SafeHtml {
  const external = info.platform === "android";
  const action = link
    ? html`<a class="btn btn-primary btn-block" href="${link}" ${external ? html`target="_blank" rel="noopener"` : html`download`}>${info.buttonText}</a>`
    : html`<span class="coming-soon-label">Coming Soon</span>`;
  return html`<div class="download-card${link ? "" : " unavailable"}" data-platform="${info.platform}">
    <span class="platform-icon">${info.icon}</span>
    <h3>${info.name}</h3>
    <span class="availability">${link ? "Available" : "Coming Soon"}</span>
    <p>${info.blurb}</p>
    ${action}
  </div>`;
}

export function downloadGrid(links: Map<Platform, string | null>): SafeHtml {
  return html`${PLATFORMS.map((info) => downloadCard(info, links.get(info.platform) ?? null))}`;
}
