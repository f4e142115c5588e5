import { describe, expect, it } from "vitest";

import { accountPasswordProblem, supervisorPasswordProblem } from "./password-rules";

const TOO_SHORT = "Password must be at least 8 characters";
const SUPERVISOR_TOO_SHORT = "Supervisor password must be at least 4 characters";

describe("password rules", () => {
  it.each([
    ["", TOO_SHORT],
    ["1234567", TOO_SHORT],
    ["12345678", null],
    // Counted in characters: seven accented letters are seven, not fourteen.
    ["ééééééé", TOO_SHORT],
    ["        ", null],
  ])("account password %j", (password, problem) => {
    expect(accountPasswordProblem(password)).toBe(problem);
  });

  it.each([
    ["", null],
    ["123", SUPERVISOR_TOO_SHORT],
    ["1234", null],
    ["ééé", SUPERVISOR_TOO_SHORT],
  ])("supervisor password %j", (password, problem) => {
    expect(supervisorPasswordProblem(password)).toBe(problem);
  });
});
