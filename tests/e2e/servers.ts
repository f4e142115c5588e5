// Starts the site server on a free loopback port and the service on the port
// the page uses from localhost, with a fresh database in a temporary folder,
// for the browser tests; stops both afterwards. A test may start a service
// of its own with no business.
import { spawn, type ChildProcess } from "node:child_process";
import { randomBytes } from "node:crypto";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createInterface } from "node:readline";
import type { TestProject } from "vitest/node";

export interface Account {
  username: string;
  password: string;
}

declare module "vitest" {
  export interface ProvidedContext {
    siteUrl: string;
    serviceUrl: string;
    operatorPassword: string;
    demoAdmin: Account;
    demoBartender: Account;
  }
}

const binaries = resolve(process.env.TAPRO_BIN_DIR ?? "build/release");
// The page's own rule sends requests from localhost pages to this port.
const SERVICE_PORT = 3000;
const START_TIMEOUT_MS = 30_000;

interface RunningServer {
  child: ChildProcess;
  // Resolves with the first line of output that matches.
  line: (pattern: RegExp) => Promise<RegExpExecArray>;
}

function startServer(program: string, args: string[], failureHint = ""): RunningServer {
  const child = spawn(program, args, { stdio: ["ignore", "pipe", "inherit"] });
  const seen: string[] = [];
  const waiting: Array<() => void> = [];
  let ended: Error | null = null;
  const end = (error: Error) => {
    ended = error;
    waiting.forEach((wake) => wake());
  };
  child.once("error", end);
  child.once("exit", (code) => end(new Error(`${program} exited with ${code}. ${failureHint}`)));
  // Reads the whole output, so that a chatty server never blocks on a full pipe.
  createInterface({ input: child.stdout! }).on("line", (text) => {
    seen.push(text);
    waiting.forEach((wake) => wake());
  });

  const line = (pattern: RegExp) =>
    new Promise<RegExpExecArray>((found, fail) => {
      const timer = setTimeout(
        () => fail(new Error(`${program} never printed ${pattern}`)),
        START_TIMEOUT_MS,
      );
      const check = () => {
        const match = seen.map((text) => pattern.exec(text)).find(Boolean);
        if (!match && !ended) return;
        clearTimeout(timer);
        if (match) found(match);
        else fail(ended);
      };
      waiting.push(check);
      check();
    });
  return { child, line };
}

const LISTENING = /listening on (http:\/\/\S+)/;
const DEMO_ACCOUNTS = /Sign in as (\S+) \/ (\S+) \(administrator\) or (\S+) \/ (\S+) \(bartender\)/;

function stop(child: ChildProcess): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((done) => {
    child.once("exit", () => done());
    child.kill("SIGTERM");
  });
}

export interface EmptyService {
  url: string;
  stop: () => Promise<void>;
}

// A service of a test's own, with no business at all, on a free port: the
// shared one on the page's port holds the demo business.
export async function startEmptyService(allowedOrigin: string): Promise<EmptyService> {
  const folder = mkdtempSync(join(tmpdir(), "tapro-e2e-empty-"));
  const service = startServer(join(binaries, "service/tapro-service"), [
    "--listen=127.0.0.1:0",
    `--database=sqlite:${join(folder, "tapro.db")}`,
    `--allowed-origin=${allowedOrigin}`,
    "--no-request-log",
  ]);
  const [, url] = await service.line(LISTENING);
  return {
    url,
    stop: async () => {
      await stop(service.child);
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

export default async function setup(project: TestProject) {
  const folder = mkdtempSync(join(tmpdir(), "tapro-e2e-"));
  const operatorPassword = randomBytes(12).toString("hex");
  const site = startServer(join(binaries, "site/tapro-site"), [
    "--listen=127.0.0.1:0",
    "--root=www",
  ]);
  const siteUrl = (await site.line(LISTENING))[1];
  const service = startServer(
    join(binaries, "service/tapro-service"),
    [
      `--listen=127.0.0.1:${SERVICE_PORT}`,
      `--database=sqlite:${join(folder, "tapro.db")}`,
      `--allowed-origin=${siteUrl}`,
      `--operator-password=${operatorPassword}`,
      "--demo",
      // Its errors still show; a line per request would bury the test output.
      "--no-request-log",
    ],
    `A page served from this machine always calls the service on port ${SERVICE_PORT}: stop whatever listens there (for example "make run") and run the tests again.`,
  );
  const [, serviceUrl] = await service.line(LISTENING);
  const [, adminName, adminPassword, bartenderName, bartenderPassword] =
    await service.line(DEMO_ACCOUNTS);

  project.provide("siteUrl", siteUrl);
  project.provide("serviceUrl", serviceUrl);
  project.provide("operatorPassword", operatorPassword);
  project.provide("demoAdmin", { username: adminName, password: adminPassword });
  project.provide("demoBartender", { username: bartenderName, password: bartenderPassword });

  return async () => {
    await Promise.all([stop(site.child), stop(service.child)]);
    rmSync(folder, { recursive: true, force: true });
  };
}
