// Starts the site server on a free loopback port and the service on the port
// the page uses from localhost, with a fresh database in a temporary folder,
// for the browser tests; stops both afterwards.
import { spawn, type ChildProcess } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createInterface } from "node:readline";
import type { TestProject } from "vitest/node";

declare module "vitest" {
  export interface ProvidedContext {
    siteUrl: string;
    serviceUrl: string;
  }
}

const binaries = resolve(process.env.TAPRO_BIN_DIR ?? "build/release");
// The page's own rule sends requests from localhost pages to this port.
const SERVICE_PORT = 3000;

// Starts a server and resolves with the address of its start-up line.
function startServer(
  program: string,
  args: string[],
  failureHint = "",
): Promise<{ child: ChildProcess; url: string }> {
  const child = spawn(program, args, { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolveStart, reject) => {
    child.once("error", reject);
    child.once("exit", (code) =>
      reject(new Error(`${program} exited with ${code} before listening. ${failureHint}`)),
    );
    // Keeps reading the whole output, so that a chatty server never blocks
    // on a full pipe.
    createInterface({ input: child.stdout! }).on("line", (line) => {
      const match = /listening on (http:\/\/\S+)/.exec(line);
      if (match) resolveStart({ child, url: match[1] });
    });
  });
}

function stop(child: ChildProcess): Promise<void> {
  if (child.exitCode !== null) return Promise.resolve();
  return new Promise((done) => {
    child.once("exit", () => done());
    child.kill("SIGTERM");
  });
}

export default async function setup(project: TestProject) {
  const folder = mkdtempSync(join(tmpdir(), "tapro-e2e-"));
  const site = await startServer(join(binaries, "site/tapro-site"), [
    "--listen=127.0.0.1:0",
    "--root=www",
  ]);
  const service = await startServer(
    join(binaries, "service/tapro-service"),
    [
      `--listen=127.0.0.1:${SERVICE_PORT}`,
      `--database=sqlite:${join(folder, "tapro.db")}`,
      `--allowed-origin=${site.url}`,
    ],
    `A page served from this machine always calls the service on port ${SERVICE_PORT}: stop whatever listens there (for example "make run") and run the tests again.`,
  );
  project.provide("siteUrl", site.url);
  project.provide("serviceUrl", service.url);

  return async () => {
    await Promise.all([stop(site.child), stop(service.child)]);
    rmSync(folder, { recursive: true, force: true });
  };
}
