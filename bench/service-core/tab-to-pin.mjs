// Prints "TOKEN TAB_ID": a signed-in token and an open tab to pin, in the
// business of USERNAME, or, with --new-business, in a business the operator
// creates for it. Used by the service benchmark to time a write that sends an
// event, with and without streams open in another business.
//
//   node tab-to-pin.mjs BASE USERNAME PASSWORD
//   node tab-to-pin.mjs BASE --new-business OPERATOR_PASSWORD
const [base, ...rest] = process.argv.slice(2);

async function call(method, path, token, body) {
  const answer = await fetch(base + path, {
    method,
    headers: {
      "Content-Type": "application/json",
      ...(token ? { Authorization: `Bearer ${token}` } : {}),
    },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!answer.ok)
    throw new Error(`${method} ${path}: HTTP ${answer.status} ${await answer.text()}`);
  return answer.json();
}

async function signIn(username, password) {
  return (await call("POST", "/auth/login", null, { username, password })).access_token;
}

async function newBusinessOwner(operatorPassword) {
  const { token: operatorToken } = await call("POST", "/super-admin/login", null, {
    username: "operator",
    password: operatorPassword,
  });
  const owner = { email: "pins@example.com", password: "bench owner password" };
  await call("POST", "/super-admin/businesses", operatorToken, {
    name: "Pin Bench Bar",
    owner_email: owner.email,
    owner_password: owner.password,
  });
  return signIn(owner.email, owner.password);
}

const token =
  rest[0] === "--new-business" ? await newBusinessOwner(rest[1]) : await signIn(rest[0], rest[1]);
const customer = await call("POST", "/customers", token, { name: "Pin bench guest" });
const opened = await call("POST", `/customers/${customer.id}/open-tab`, token, {
  customer_id: customer.id,
});
console.log(`${token} ${(opened.tab ?? opened).id}`);
