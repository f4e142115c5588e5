import { defineConfig } from "vitest/config";

export default defineConfig({
  test: {
    include: ["tests/e2e/**/*.test.ts"],
    globalSetup: ["tests/e2e/servers.ts"],
    testTimeout: 30_000,
    hookTimeout: 60_000,
    // Sign-in hashes passwords on purpose slowly; give the page time.
    expect: { poll: { timeout: 10_000 } },
    // One browser at a time is plenty on a two-core machine.
    fileParallelism: false,
  },
});
