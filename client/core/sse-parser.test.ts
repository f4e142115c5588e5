import { describe, expect, it } from "vitest";

import { SseParser } from "./sse-parser";

function parse(chunks: string[]): string[] {
  const messages: string[] = [];
  const parser = new SseParser((data) => messages.push(data));
  for (const chunk of chunks) parser.push(chunk);
  return messages;
}

describe("SseParser", () => {
  it.each([
    ["one event", ['data: {"type":"tab_created"}\n\n'], ['{"type":"tab_created"}']],
    ["split across chunks", ['data: {"ty', 'pe":"x"}\n', "\n"], ['{"type":"x"}']],
    ["heartbeat comments", [": ping\n\n", "data: a\n\n"], ["a"]],
    ["named events skipped", ["event: other\ndata: b\n\n", "data: c\n\n"], ["c"]],
    ["multi-line data", ["data: a\ndata: b\n\n"], ["a\nb"]],
    ["CRLF line ends", ["data: d\r\n\r\n"], ["d"]],
    ["unfinished event held", ["data: e\n"], []],
  ])("%s", (_, chunks, expected) => {
    expect(parse(chunks)).toEqual(expected);
  });
});
