import type { SiteContact } from "../../client/core/site-config";

// The link each contact detail makes; a chat link must be a web address.
export function contactHref(kind: keyof SiteContact, value: string): string | null {
  if (!value) return null;
  if (kind === "email") return `mailto:${value}`;
  if (kind === "phone") return `tel:${value.replace(/[^\d+]/g, "")}`;
  if (kind === "chatLink") return /^https?:\/\//i.test(value) ? value : null;
  return null;
}
