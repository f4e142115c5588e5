// Prints "TOKEN TAB_ID": a signed-in token and an open tab to pin, in the
// business of USERNAME, or, with --new-business, in a business the operator
// creates for it. Used by the service benchmark to time a write that sends an
// event, with and without streams open in another business.
//
//   BENCH_SERVICE_URL=... node tab-to-pin.mjs USERNAME PASSWORD
//   BENCH_SERVICE_URL=... BENCH_OPERATOR_PASSWORD=... node tab-to-pin.mjs --new-business
import { call, newBusiness } from "../lib/web-bench.mjs";

const [username, password] = process.argv.slice(2);
const { token } =
  username === "--new-business"
    ? await newBusiness("pin-bench-bar")
    : { token: (await call("POST", "/auth/login", null, { username, password })).access_token };
const customer = await call("POST", "/customers", token, { name: "Pin bench guest" });
const opened = await call("POST", `/customers/${customer.id}/open-tab`, token, {
  customer_id: customer.id,
});
console.log(`${token} ${(opened.tab ?? opened).id}`);
