import { afterEach, describe, expect, it, vi } from "vitest";

import { applySettingRecords, resetSettings, settings } from "./settings";

vi.mock("./api", () => ({ saveSetting: vi.fn(() => Promise.resolve(null)) }));
const { togglePaymentMethod } = await import("./settings-handlers");

afterEach(resetSettings);

describe("applySettingRecords", () => {
  it("applies known keys in order and ignores others", () => {
    applySettingRecords([
      { key: "currency", value: "ZAR" },
      { key: "supervisorPasswordRequired", value: "yes" },
      { key: "tab_add_permission", value: "owner_only" },
      { key: "paymentMethods", value: '["card"]' },
      { key: "businessName", value: "Blue Bar" },
      { key: "somethingElse", value: "x" },
    ]);
    expect(settings).toMatchObject({
      currency: "ZAR",
      supervisorPasswordRequired: false,
      tabAddPermission: "owner_only",
      paymentMethods: ["card"],
      businessName: "Blue Bar",
    });
  });

  it("stops at a payment-methods value that is not JSON", () => {
    expect(() =>
      applySettingRecords([
        { key: "currency", value: "KES" },
        { key: "paymentMethods", value: "[cash" },
        { key: "businessName", value: "Late" },
      ]),
    ).toThrow();
    expect(settings.currency).toBe("KES");
    expect(settings.businessName).toBe("Tapro Bar");
  });

  it("reads an empty payment-methods value as no methods", () => {
    applySettingRecords([{ key: "paymentMethods", value: "" }]);
    expect(settings.paymentMethods).toEqual([]);
  });

  it("resets to the defaults for the next business", () => {
    applySettingRecords([{ key: "currency", value: "MWK" }]);
    resetSettings();
    expect(settings.currency).toBe("USD");
  });
});

describe("togglePaymentMethod", () => {
  it("moves a method turned off and on again to the end, and never doubles one", () => {
    togglePaymentMethod("card", false);
    togglePaymentMethod("card", true);
    expect(settings.paymentMethods).toEqual(["cash", "airtel_money", "card"]);
    togglePaymentMethod("cash", true);
    expect(settings.paymentMethods).toEqual(["cash", "airtel_money", "card"]);
  });
});
