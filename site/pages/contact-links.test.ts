import { expect, it } from "vitest";

import { contactHref } from "./contact-links";

it.each([
  ["email", "help@tapro.example", "mailto:help@tapro.example"],
  ["phone", "+260 211 000-000", "tel:+260211000000"],
  ["chatLink", "https://wa.me/1", "https://wa.me/1"],
  ["chatLink", "javascript:alert(1)", null],
  ["address", "1 Road", null],
  ["email", "", null],
] as const)("%s %j links to %j", (kind, value, href) => {
  expect(contactHref(kind, value)).toBe(href);
});
