// The core's modules form no import cycle: each state has one owner and
// seams (session end, current bar, list state) break the loops that would
// otherwise make module start-up order matter.
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";

import { expect, it } from "vitest";

const folder = join(__dirname);
const modules = readdirSync(folder).filter(
  (name) => name.endsWith(".ts") && !name.endsWith(".test.ts"),
);

function importsOf(name: string): string[] {
  const text = readFileSync(join(folder, name), "utf8");
  // Type-only imports vanish at build time and cannot form a cycle.
  return [...text.matchAll(/^import (?!type )[^;]*?from "\.\/([\w-]+)";/gms)].map(
    ([, target]) => `${target}.ts`,
  );
}

function findCycle(): string[] | null {
  const state = new Map<string, "visiting" | "done">();
  const path: string[] = [];
  const visit = (name: string): string[] | null => {
    if (state.get(name) === "done") return null;
    if (state.get(name) === "visiting") return [...path.slice(path.indexOf(name)), name];
    state.set(name, "visiting");
    path.push(name);
    for (const target of importsOf(name)) {
      const cycle = visit(target);
      if (cycle) return cycle;
    }
    path.pop();
    state.set(name, "done");
    return null;
  };
  for (const name of modules) {
    const cycle = visit(name);
    if (cycle) return cycle;
  }
  return null;
}

it("client/core has no import cycle", () => {
  expect(findCycle()).toBeNull();
});
