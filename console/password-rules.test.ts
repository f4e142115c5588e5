import { expect, it } from "vitest";

import { passwordChangeProblem } from "./password-rules";

it.each([
  ["", "abcdef", "abcdef", "Please fill all fields"],
  ["old", "", "", "Please fill all fields"],
  ["old", "abcdef", "abcdeg", "Passwords do not match"],
  ["old", "abc", "abc", "Password must be at least 6 characters"],
  ["old", "abcdef", "abcdef", null],
])("current %j, new %j, confirmation %j: %s", (current, replacement, confirmation, problem) => {
  expect(passwordChangeProblem(current, replacement, confirmation)).toBe(problem);
});
