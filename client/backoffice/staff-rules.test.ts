import { describe, expect, it } from "vitest";

import { barFields, barLocationText, newUserFields, roleBadge, userDetail } from "./staff-rules";

describe("role badges", () => {
  it.each([
    ["admin", "Admin"],
    ["supervisor", "Supervisor"],
    ["bartender", "Bartender"],
    ["server", "Server"],
    ["owner", null],
    [undefined, null],
  ])("%s reads %s", (role, badge) => {
    expect(roleBadge(role)).toBe(badge);
  });
});

describe("the account list", () => {
  it("shows the e-mail under the name when there is one, else the user name", () => {
    expect(userDetail({ id: "1", username: "ann", email: "ann@bar.example" })).toBe(
      "ann@bar.example",
    );
    expect(userDetail({ id: "1", username: "ann", email: null })).toBe("ann");
  });
});

describe("the user form", () => {
  const form = { name: " Ann ", username: " ann ", password: "  ", role: "server" };

  it("accepts a password of blanks as typed and trims the names", () => {
    expect(newUserFields(form)).toEqual({ ...form, name: "Ann", username: "ann" });
  });

  it.each([{ name: "  " }, { username: "" }, { password: "" }])(
    "refuses a form with %j",
    (missing) => {
      expect(newUserFields({ ...form, ...missing })).toBeNull();
    },
  );
});

describe("bars", () => {
  it("sends an empty location as null and lists it as no location", () => {
    const fields = barFields({ name: " Terrace ", location: "  " });
    expect(fields).toEqual({ name: "Terrace", location: null });
    expect(barLocationText({ id: "b", ...fields, location: undefined })).toBe("No location");
    expect(barLocationText({ id: "b", name: "Terrace", location: "Downtown" })).toBe("Downtown");
  });
});
