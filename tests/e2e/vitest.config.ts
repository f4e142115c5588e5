import { defineConfig } from "vitest/config";

export default defineConfig({
  test: {
    include: ["tests/e2e/**/*.test.ts"],
    globalSetup: ["tests/e2e/servers.ts"],
    // Two files share the machine (see below), so a test may take up to
    // twice as long as it would alone.
    testTimeout: 60_000,
    hookTimeout: 60_000,
    // Sign-in hashes passwords on purpose slowly; give the page time.
    expect: { poll: { timeout: 10_000 } },
    // Two files at a time, each with its own Chromium, against the one
    // service: a test works in a business of its own, or looks only for what
    // it made itself in the shared demo business and the operator's lists, so
    // the two files never trip over each other. Two keeps a two-core machine
    // busy while one file waits on the service or the page.
    fileParallelism: true,
    maxWorkers: 2,
  },
});
