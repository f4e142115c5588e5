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
    // service. They never trip over each other: a test sells in a business
    // of its own; in the shared demo business tests only sign in or add a bar
    // (no live updates to other pages), and in the operator's lists they look
    // only for what they made. Two keeps a two-core machine busy while one
    // file waits on the service or the page.
    fileParallelism: true,
    maxWorkers: 2,
  },
});
