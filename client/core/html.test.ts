import { describe, expect, it } from "vitest";

import { html, trustedHtml } from "./html";

describe("html", () => {
  it("escapes every interpolated value", () => {
    const name = `<img src=x onerror="alert('x')">&`;
    expect(html`<b title="${name}">${name}</b>`.text).toBe(
      '<b title="&lt;img src=x onerror=&quot;alert(&#39;x&#39;)&quot;&gt;&amp;">' +
        "&lt;img src=x onerror=&quot;alert(&#39;x&#39;)&quot;&gt;&amp;</b>",
    );
  });

  it("keeps nested markup and lists, drops empty values", () => {
    const rows = ["a<", "b"].map((item) => html`<li>${item}</li>`);
    const list = html`<ul>${rows}${null}${undefined}${false}${0}</ul>`;
    expect(list.text).toBe("<ul><li>a&lt;</li><li>b</li>0</ul>");
    expect(html`${trustedHtml("<hr>")}`.text).toBe("<hr>");
  });
});
