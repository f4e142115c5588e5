// Rings up one sale through the real application in the frame below, as a
// bartender would: sign in, open a tab for the customer, sell each drink by
// its card, pay the tab. Each step's outcome goes to the window test's
// stand-in service through the shell's post_api command; the first failed
// step ends the run. The query names the account (user, password), the
// customer and the drinks (drink, once per drink).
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

// The toasts on screen, to tell why a step failed.
function toasts() {
  const container = frame.contentDocument?.getElementById("toast-container");
  return container ? container.textContent.trim().replace(/\s+/g, " ") : "";
}

async function run() {
  const customer = query.get("customer");
  const steps = [
    ["sign in", signIn],
    ["open a tab", () => openTab(customer)],
    ...query.getAll("drink").map((drink) => [`sell ${drink}`, () => sell(drink)]),
    ["pay the tab", () => payTab(customer)],
  ];
  frame.src = "index.html";
  for (const [step, act] of steps) {
    try {
      await act();
    } catch (error) {
      await report({ step, error: `${error.message}; toasts: "${toasts()}"` });
      return;
    }
    await report({ step });
  }
}

window.addEventListener("load", run);
