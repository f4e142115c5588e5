// The site's settings in www/site-config.json: the service address the
// landing page reads its plans from, the contact details and the installer
// of each platform. The operator edits the file; the pages only read it, and
// show its values as text.
export interface SiteContact {
  email: string;
  phone: string;
  chatLink: string;
  address: string;
}

export interface SiteConfig {
  serviceUrl: string;
  contact: SiteContact;
  // Installer file names in downloads/ (and the Android release page's
  // address); an empty value means the platform is not offered yet.
  downloads: { linux: string; macos: string; windows: string; android: string };
}

export const EMPTY_SITE_CONFIG: SiteConfig = {
  serviceUrl: "",
  contact: { email: "", phone: "", chatLink: "", address: "" },
  downloads: { linux: "", macos: "", windows: "", android: "" },
};

const text = (value: unknown): string => (typeof value === "string" ? value : "");

// Keeps only string values of the known keys: a field missing or of the wrong
// kind reads as empty.
export function parseSiteConfig(raw: unknown): SiteConfig {
  const source = (raw ?? {}) as Record<string, Record<string, unknown> | unknown>;
  const group = (name: string) => (source[name] ?? {}) as Record<string, unknown>;
  const contact = group("contact");
  const downloads = group("downloads");
  return {
    serviceUrl: text(source.serviceUrl),
    contact: {
      email: text(contact.email),
      phone: text(contact.phone),
      chatLink: text(contact.chatLink),
      address: text(contact.address),
    },
    downloads: {
      linux: text(downloads.linux),
      macos: text(downloads.macos),
      windows: text(downloads.windows),
      android: text(downloads.android),
    },
  };
}

// The settings, or the empty ones when the file cannot be read.
export async function loadSiteConfig(url = "/site-config.json"): Promise<SiteConfig> {
  try {
    const response = await fetch(url, { cache: "no-cache" });
    if (!response.ok) return EMPTY_SITE_CONFIG;
    return parseSiteConfig(await response.json());
  } catch {
    return EMPTY_SITE_CONFIG;
  }
}
