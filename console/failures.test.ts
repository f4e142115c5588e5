import { expect, it } from "vitest";

import { failureText } from "./failures";
import { consoleServiceBase, RefusedRequest } from "./operator-api";

it.each([
  [
    new RefusedRequest(400, "Field owner_email must be an e-mail address"),
    "Failed to create the business: Field owner_email must be an e-mail address",
  ],
  [new RefusedRequest(500, null), "Failed to create the business"],
  [new TypeError("Failed to fetch"), "Failed to create the business: Failed to fetch"],
  [new RefusedRequest(401, "expired"), null],
])("reports %s", (error, text) => {
  expect(failureText("create the business", error)).toBe(text);
});

it.each([
  ["localhost", "http://localhost:3000"],
  ["127.0.0.1", "https://api.example"],
  ["tapro.example", "https://api.example"],
])("a console served from %s talks to %s", (host, base) => {
  expect(consoleServiceBase(host, "https://api.example")).toBe(base);
});
