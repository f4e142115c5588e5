// The information pages: contact details from the site's settings, the
// questions that open and close their answers, and the footer's year.
import "./site.css";

import { loadSiteConfig, type SiteContact } from "../../client/core/site-config";
import { contactHref } from "./contact-links";
import { fillFooterYear } from "./footer-year";

function fillContacts(contact: SiteContact): void {
  for (const slot of document.querySelectorAll<HTMLElement>("[data-contact-text]")) {
    slot.textContent = contact[slot.dataset.contactText as keyof SiteContact] ?? "";
  }
  for (const link of document.querySelectorAll<HTMLAnchorElement>("a[data-contact]")) {
    const kind = link.dataset.contact as keyof SiteContact;
    const href = contactHref(kind, contact[kind] ?? "");
    if (href) link.href = href;
    else link.removeAttribute("href");
    if (link.dataset.contactLabel) link.textContent = contact[kind] ?? "";
  }
}

function setupQuestions(): void {
  for (const question of document.querySelectorAll<HTMLButtonElement>(".faq-question")) {
    question.addEventListener("click", () => {
      const answer = question.nextElementSibling as HTMLElement;
      answer.hidden = !answer.hidden;
      question.setAttribute("aria-expanded", String(!answer.hidden));
    });
  }
}

fillFooterYear();
setupQuestions();
void loadSiteConfig().then((config) => fillContacts(config.contact));
