import { describe, expect, it } from "vitest";

import { failureText, RequestError } from "./request-error";

describe("the text of a failure", () => {
  it.each([
    [
      new RequestError("HTTP 409", "refused", 409, { message: "The name is taken" }),
      "The name is taken",
    ],
    [new RequestError("HTTP 403", "refused", 403, null), "HTTP 403"],
    [new RequestError("HTTP 500", "refused", 500, { message: 7 }), "HTTP 500"],
    [new RequestError("Failed to fetch", "unreachable"), "The service cannot be reached"],
    [new Error("boom"), "boom"],
  ])("of %o reads %j", (error, text) => {
    expect(failureText(error)).toBe(text);
  });
});
