import { describe, expect, it } from "vitest";

import { chooseApiBase, LOCAL_SERVICE_URL } from "./service-url";

describe("chooseApiBase", () => {
  const production = "https://api.example";
  const page = {
    hasDesktopShell: false,
    userAgent: "Mozilla/5.0",
    protocol: "http:",
    hostname: "",
  };

  it.each([
    [
      "inside the desktop shell",
      { ...page, hasDesktopShell: true, hostname: "localhost" },
      production,
    ],
    [
      "inside the desktop shell that names a service",
      { ...page, hasDesktopShell: true, shellServiceUrl: "http://127.0.0.1:41234" },
      "http://127.0.0.1:41234",
    ],
    [
      "a user agent naming Tapro",
      { ...page, userAgent: "Mozilla/5.0 Tapro/2.4.7", hostname: "localhost" },
      production,
    ],
    ["a local file", { ...page, protocol: "file:" }, LOCAL_SERVICE_URL],
    ["localhost", { ...page, hostname: "localhost" }, LOCAL_SERVICE_URL],
    ["127.0.0.1", { ...page, hostname: "127.0.0.1" }, LOCAL_SERVICE_URL],
    ["a public host", { ...page, protocol: "https:", hostname: "tapro.example" }, production],
    [
      "a host that only starts like localhost",
      { ...page, hostname: "localhost.example" },
      production,
    ],
  ])("%s", (_, origin, expected) => {
    expect(chooseApiBase(origin, production)).toBe(expected);
  });
});
