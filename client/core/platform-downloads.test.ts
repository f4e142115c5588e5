import { describe, expect, it } from "vitest";

import { downloadLink, isPlainFileName, isTheEntryPage } from "./platform-downloads";
import { EMPTY_SITE_CONFIG, parseSiteConfig, type SiteConfig } from "./site-config";

const config = (downloads: Partial<SiteConfig["downloads"]>): SiteConfig => ({
  ...EMPTY_SITE_CONFIG,
  downloads: { ...EMPTY_SITE_CONFIG.downloads, ...downloads },
});

describe("download links", () => {
  it.each([
    ["linux", { linux: "tapro_2.4.7_amd64.deb" }, "/downloads/tapro_2.4.7_amd64.deb"],
    ["linux", { linux: "" }, null],
    ["linux", { linux: "../secret" }, null],
    ["windows", { windows: "a/b.exe" }, null],
    ["macos", { macos: "Tapro 2.dmg" }, "/downloads/Tapro%202.dmg"],
    ["android", { android: "https://example.com/release" }, "https://example.com/release"],
    ["android", { android: "javascript:alert(1)" }, null],
    ["ios", { linux: "x.deb" }, null],
  ] as const)("%s with %j leads to %j", (platform, downloads, link) => {
    expect(downloadLink(platform, config(downloads))).toBe(link);
  });

  it.each(["", ".", "..", "a/b", "a\\b"])("%j is not a plain file name", (name) => {
    expect(isPlainFileName(name)).toBe(false);
  });
});

describe("telling an installer from the entry page a host answers instead", () => {
  const page = "<!DOCTYPE html>\n<html><head><title>Tapro</title></head></html>";
  it.each([
    ["the page with its type", page, { "Content-Type": "text/html; charset=utf-8" }, true],
    ["the page without a type (the desktop window)", `\n  ${page}`, {}, true],
    ["a page starting at <html>", "<html lang=en>", {}, true],
    [
      "a Debian package",
      "!<arch>\ndebian-binary",
      { "Content-Type": "application/octet-stream" },
      false,
    ],
    ["a Debian package without a type", "!<arch>\ndebian-binary", {}, false],
    ["an empty file", "", {}, false],
  ])("%s", async (_, body, headers: Record<string, string>, entryPage) => {
    await expect(isTheEntryPage(new Response(body, { headers }))).resolves.toBe(entryPage);
  });
});

it("reads the site settings, with missing or odd values as empty", () => {
  const parsed = parseSiteConfig({
    serviceUrl: "https://api.example",
    contact: { email: "a@b.c", phone: 12 },
    downloads: { linux: "x.deb" },
  });
  expect(parsed.serviceUrl).toBe("https://api.example");
  expect(parsed.contact).toEqual({ email: "a@b.c", phone: "", chatLink: "", address: "" });
  expect(parsed.downloads).toEqual({ linux: "x.deb", macos: "", windows: "", android: "" });
  expect(parseSiteConfig(null)).toEqual(EMPTY_SITE_CONFIG);
});
