// What the console holds in memory: the last lists it loaded, and the
// settings that apply to new businesses.
import type { Business, Plan, UserRow } from "./records";

export const loaded = {
  businesses: [] as Business[],
  users: [] as UserRow[],
  plans: [] as Plan[],
};

// The owner address of a business created without one uses this domain, which
// never receives mail. The default owner password has no built-in value: the
// operator may type one in Settings for this page load.
export const newBusinessDefaults = {
  mailDomain: "tapro.invalid",
  ownerPassword: "",
};
