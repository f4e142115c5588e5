import { defineConfig } from "vitest/config";

export default defineConfig({
  define: { __TAPRO_PRODUCTION_API__: JSON.stringify("https://api.tapro.test") },
  test: {
    include: ["client/**/*.test.ts", "console/**/*.test.ts", "site/**/*.test.ts"],
    environment: "happy-dom",
  },
});
