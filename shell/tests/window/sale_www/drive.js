// Drives the real application in the frame below through one of two runs.
// "sale" (the default), as a bartender would: sign in, open a tab for the
// customer, sell each drink by its card, pay the tab. "backoffice", as a
// manager would: sign in, add the customer, raise the first drink's stock by
// one step on the Stock page, import two store-room items from a CSV file.
// Each step's outcome goes to the window test's stand-in service through the
// shell's post_api command; the first failed step ends the run. The query
// names the run (scenario), the account (user, password), the customer and
// the drinks (drink, once per drink).
const shell = window.__DESKTOP_SHELL__;
const query = new URLSearchParams(location.search);
const frame = document.getElementById("app-frame");
// Generous: a step that fails is reported long before the test gives up.
const WAIT_MS = 30_000;

const report = (outcome) =>
  shell.invoke("post_api", { endpoint: "/step", body: JSON.stringify(outcome) });

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// What `find` answers on the application's document, once it answers
// anything; an error naming `what` after WAIT_MS.
async function waitFor(what, find) {
  const deadline = Date.now() + WAIT_MS;
  for (;;) {
    const page = frame.contentDocument;
    const found = page && page.readyState !== "loading" ? find(page) : null;
    if (found) return found;
    if (Date.now() > deadline) throw new Error(`no ${what} within ${WAIT_MS / 1000} s`);
    await pause(100);
  }
}

const shown = (element) => (element && element.getClientRects().length > 0 ? element : null);
const usable = (element) => (shown(element) && !element.disabled ? element : null);

// The first shown element matching `selector` whose text holds `text`.
function withText(page, selector, text) {
  return (
    [...page.querySelectorAll(selector)].find(
      (element) => shown(element) && element.textContent.includes(text),
    ) ?? null
  );
}

// Sets a field the way typing does: the page hears an input event.
function fill(field, value) {
  field.focus();
  field.value = value;
  field.dispatchEvent(new frame.contentWindow.Event("input", { bubbles: true }));
}

function choose(select, value) {
  select.value = value;
  select.dispatchEvent(new frame.contentWindow.Event("change", { bubbles: true }));
}

const activeOrders = (page) =>
  [...page.querySelectorAll(".tab-item.active .tab-order-name")].map((line) =>
    line.textContent.trim(),
  );

async function signIn() {
  const username = await waitFor("sign-in form", (page) =>
    usable(page.getElementById("login-username")),
  );
  const page = frame.contentDocument;
  fill(username, query.get("user"));
  fill(page.getElementById("login-password"), query.get("password"));
  page.querySelector("#login-form button[type=submit]").click();
  await waitFor("POS page after signing in", (page) => usable(page.getElementById("drink-search")));
}

async function openTab(customer) {
  (await waitFor("+ New Tab button", (page) => usable(page.getElementById("new-tab-btn")))).click();
  const option = await waitFor(`${customer} in the tab modal's customer list`, (page) =>
    [...page.querySelectorAll("#tab-modal.open #tab-customer-select option")].find(
      (candidate) => candidate.textContent.trim() === customer,
    ),
  );
  choose(option.parentElement, option.value);
  frame.contentDocument.getElementById("open-tab-btn").click();
  await waitFor(`the current tab for ${customer} in the Active Tabs panel`, (page) =>
    withText(page, ".tab-item.active", customer),
  );
}

// Finds the drink's card through the search box (the grid draws only the
// cards in sight), clicks it, and waits for the order under the tab's row.
async function sell(drink) {
  const before = activeOrders(frame.contentDocument).length;
  fill(frame.contentDocument.getElementById("drink-search"), drink);
  (await waitFor(`card of ${drink}`, (page) => withText(page, ".product-card", drink))).click();
  await waitFor(`"${drink} x1" under the current tab`, (page) => {
    const orders = activeOrders(page);
    return orders.length === before + 1 && orders.includes(`${drink} x1`);
  });
}

// The row's OPEN badge opens the tab details, whose "Process Payment" opens
// the payment modal with the balance filled in; "Pay" closes the tab.
async function payTab(customer) {
  const steps = [
    ["OPEN badge of the current tab", ".tab-item.active .status-badge[data-action=details]"],
    ["Process Payment button of the tab details", "#tab-details-modal.open #tab-details-pay-btn"],
    ["Pay button of the payment modal", "#payment-modal.open #pay-btn"],
  ];
  for (const [what, selector] of steps) {
    (await waitFor(what, (page) => usable(page.querySelector(selector)))).click();
  }
  await waitFor('"Tab closed!"', (page) => withText(page, "#toast-container", "Tab closed!"));
  await waitFor(`the paid tab of ${customer} gone from the Active Tabs panel`, (page) =>
    withText(page, "#tab-list .tab-item", customer) ? null : true,
  );
}

async function showPage(key, ready) {
  (
    await waitFor(`${key} in the navigation`, (page) =>
      usable(page.querySelector(`.nav-item[data-page="${key}"]`)),
    )
  ).click();
  return waitFor(`the ${key} page`, ready);
}

async function addCustomer(name) {
  await showPage("customers", (page) => usable(page.getElementById("customers-search")));
  (
    await waitFor("+ Add Bartender/Waiter", (page) =>
      withText(page, "button", "+ Add Bartender/Waiter"),
    )
  ).click();
  fill(
    await waitFor("the name field", (page) => usable(page.getElementById("customer-form-name"))),
    name,
  );
  frame.contentDocument.getElementById("customer-form-save").click();
  await waitFor(`the card of ${name}`, (page) => withText(page, ".customer-card", name));
}

// One press of "+" on the drink's row, and the row showing the new stock.
async function raiseStock(drink) {
  const search = await showPage("inventory", (page) =>
    usable(page.getElementById("inventory-search")),
  );
  fill(search, drink);
  const row = await waitFor(`the Stock row of ${drink}`, (page) =>
    withText(page, ".inventory-row", drink),
  );
  const before = Number(row.querySelector(".stock-input").value);
  row.querySelector("[data-action=more]").click();
  await waitFor(`the stock of ${drink} raised`, (page) => {
    const shownRow = withText(page, ".inventory-row", drink);
    return shownRow && Number(shownRow.querySelector(".stock-input").value) > before;
  });
}

// The file goes in through the chooser's own files, as a choice would.
async function importItems() {
  await showPage("warehouse", (page) => page.querySelector(".warehouse-page"));
  (
    await waitFor("the import button", (page) =>
      usable(page.querySelector('[data-action="import"]')),
    )
  ).click();
  const chooser = await waitFor("the CSV chooser", (page) =>
    page.getElementById("warehouse-csv-input"),
  );
  const csv =
    "Name,Category,Stock,Min Stock,Cost/Unit,Selling Price,Value,Supplier\n" +
    'Window Gin,Spirits,12,2,15.5,40.00,186.00,"Smith, Jones & Co"\n' +
    "Window Ice,Mixers,30,5,0.5,0,15.00,Cold Ltd\n";
  const files = new frame.contentWindow.DataTransfer();
  files.items.add(new frame.contentWindow.File([csv], "stock.csv", { type: "text/csv" }));
  chooser.files = files.files;
  chooser.dispatchEvent(new frame.contentWindow.Event("change", { bubbles: true }));
  (
    await waitFor("the enabled Import Items button", (page) =>
      usable(page.getElementById("warehouse-import-btn")),
    )
  ).click();
  await waitFor('"Successfully imported 2 items"', (page) =>
    withText(page, "#toast-container", "Successfully imported 2 items"),
  );
}

// The page's policy runs no script the page does not carry: one added to it
// now is refused, and the page hears which rule refused it.
async function refuseAddedScript() {
  const page = frame.contentDocument;
  const refusal = new Promise((resolve) =>
    page.addEventListener("securitypolicyviolation", (event) => resolve(event.effectiveDirective), {
      once: true,
    }),
  );
  const script = page.createElement("script");
  script.textContent = "window.addedScriptRan = true;";
  page.body.append(script);
  const directive = await Promise.race([refusal, pause(WAIT_MS).then(() => "nothing")]);
  if (frame.contentWindow.addedScriptRan) throw new Error("the added inline script ran");
  if (!directive.startsWith("script-src"))
    throw new Error(`the script was refused by ${directive}`);
}

// What the application's policy refused, to tell why a step failed.
const refusals = [];
frame.addEventListener("load", () =>
  frame.contentDocument.addEventListener("securitypolicyviolation", (event) =>
    refusals.push(`${event.effectiveDirective} ${event.blockedURI}`),
  ),
);

// The toasts on screen, to tell why a step failed.
function toasts() {
  const container = frame.contentDocument?.getElementById("toast-container");
  return container ? container.textContent.trim().replace(/\s+/g, " ") : "";
}

function saleSteps(customer, drinks) {
  return [
    ["refuse an added script", refuseAddedScript],
    ["open a tab", () => openTab(customer)],
    ...drinks.map((drink) => [`sell ${drink}`, () => sell(drink)]),
    ["pay the tab", () => payTab(customer)],
  ];
}

function backOfficeSteps(customer, drinks) {
  return [
    ["add the customer", () => addCustomer(customer)],
    [`raise the stock of ${drinks[0]}`, () => raiseStock(drinks[0])],
    ["import store-room items", importItems],
  ];
}

async function run() {
  const scenario = query.get("scenario") === "backoffice" ? backOfficeSteps : saleSteps;
  const steps = [["sign in", signIn], ...scenario(query.get("customer"), query.getAll("drink"))];
  frame.src = "index.html";
  for (const [step, act] of steps) {
    try {
      await act();
    } catch (error) {
      const refused = refusals.join(", ") || "nothing";
      await report({ step, error: `${error.message}; toasts: "${toasts()}"; refused: ${refused}` });
      return;
    }
    await report({ step });
  }
}

window.addEventListener("load", run);
