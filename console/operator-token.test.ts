import { beforeEach, expect, it } from "vitest";

import { readToken, storeToken, TOKEN_KEY, TOKEN_LIFE_MS } from "./operator-token";

beforeEach(() => localStorage.clear());

it("keeps the token under superAdminToken until its life ends", () => {
  storeToken("t1", 1000);
  expect(localStorage.getItem(TOKEN_KEY)).toBe("t1");
  expect(readToken(1000 + TOKEN_LIFE_MS - 1)).toBe("t1");
  expect(readToken(1000 + TOKEN_LIFE_MS)).toBeNull();
  expect(localStorage.getItem(TOKEN_KEY)).toBeNull();
});

it("keeps a token stored without an expiry: the service decides", () => {
  localStorage.setItem(TOKEN_KEY, "old");
  expect(readToken()).toBe("old");
});
