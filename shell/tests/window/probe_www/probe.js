// Exercises the shell from inside its window and posts what it saw to the
// test's stand-in service through the shell's own post_api command.
const shell = window.__DESKTOP_SHELL__;
const settle = (promise) =>
  promise.then(
    (value) => ({ resolved: value }),
    (error) => ({ rejected: error }),
  );

// ?choose=ADDRESS&bad=ADDRESS: the set-up screen's part. The bad address is
// refused; choosing the good one reloads the page, which then reports the
// service it was given and whether its policy lets it call it.
const chooseService = async (query) => {
  const seen = {
    serviceMode: shell.serviceMode,
    serviceUrl: shell.serviceUrl === undefined ? "undefined" : shell.serviceUrl,
  };
  if (sessionStorage.getItem("chosen")) {
    seen.health = await fetch(`${shell.serviceUrl}/health`).then(
      (answer) => answer.json(),
      (error) => String(error),
    );
    await shell.invoke("post_api", { endpoint: "/after-choice", body: JSON.stringify(seen) });
    return;
  }
  seen.bad = await settle(
    shell.invoke("choose_service", { mode: "another_computer", address: query.get("bad") }),
  );
  seen.good = await settle(
    shell.invoke("choose_service", { mode: "another_computer", address: query.get("choose") }),
  );
  await shell.invoke("post_api", { endpoint: "/choice", body: JSON.stringify(seen) });
  sessionStorage.setItem("chosen", "yes");
  location.reload();
};

window.addEventListener("load", async () => {
  const query = new URLSearchParams(location.search);
  if (query.has("choose")) return chooseService(query);
  // First, so that the start-up benchmark can time the load event.
  shell.invoke("post_api", { endpoint: "/loaded", body: "" });
  const storedBefore = localStorage.getItem("probe");
  localStorage.setItem("probe", "kept");
  const results = {
    shellBeforeFirstScript: window.shellBeforeFirstScript,
    address: location.href,
    innerSize: [window.innerWidth, window.innerHeight],
    storedBefore,
    serviceMode: shell.serviceMode,
    serviceUrl: shell.serviceUrl ?? "undefined",
    fetch: await settle(shell.invoke("fetch_api", { endpoint: "/tabs" })),
    post: await settle(shell.invoke("post_api", { endpoint: "/echo", body: '{"a":1}' })),
    unknown: await settle(shell.invoke("FETCH_API", { endpoint: "/tabs" })),
    missingBody: await settle(shell.invoke("post_api", { endpoint: "/echo" })),
    afterUnknown: await settle(shell.invoke("fetch_api", { endpoint: "/again" })),
    concurrent: await Promise.all([
      settle(shell.invoke("fetch_api", { endpoint: "/after-quick" })),
      settle(shell.invoke("fetch_api", { endpoint: "/quick" })),
    ]),
  };
  await shell.invoke("post_api", { endpoint: "/report", body: JSON.stringify(results) });
  // ?next=ADDRESS sends the window on to a page of another origin.
  const next = new URLSearchParams(location.search).get("next");
  if (next) location.href = next;
});

// A click opens a label sheet the way the drinks page does, and with
// ?print=1 prints it.
document.getElementById("open-sheet").addEventListener("click", () => {
  const sheet = window.open("", "labels", "width=400,height=300");
  sheet.document.write("<!doctype html><title>Labels</title><p>labels</p>");
  sheet.document.close();
  shell.invoke("post_api", { endpoint: "/opened", body: JSON.stringify(sheet !== null) });
  if (new URLSearchParams(location.search).has("print")) sheet.print();
});
