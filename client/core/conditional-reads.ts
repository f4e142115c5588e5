// The last answer to each read the service tagged with an ETag, kept in
// memory only, per signed-in user and URL, so that the next read of it asks
// "If-None-Match" and a 304 costs neither the service's nor the page's work
// of sending and parsing the list again. Answers are handed out as kept:
// callers treat them as read-only (the offline overlays copy what they
// change). Sign-out forgets them all.

interface KeptAnswer {
  etag: string;
  body: unknown;
}

// Enough for every list the pages read, with their bars and filters; the
// least recently used goes first.
const MOST_KEPT = 64;
const kept = new Map<string, KeptAnswer>();

export const keptAnswerKey = (userKey: string, endpoint: string) => `${userKey} ${endpoint}`;

// The header asking for the answer only when it changed, when one is kept.
export function conditionFor(key: string): Record<string, string> {
  const answer = kept.get(key);
  return answer ? { "If-None-Match": answer.etag } : {};
}

// The kept answer, or undefined when none is (forgotten since it was asked
// for); being used makes it the most recent.
export function keptBody(key: string): { body: unknown } | undefined {
  const answer = kept.get(key);
  if (!answer) return undefined;
  kept.delete(key);
  kept.set(key, answer);
  return { body: answer.body };
}

// Keeps `body` under its ETag; an answer without one replaces nothing kept.
export function keepAnswer(key: string, etag: string | null, body: unknown): void {
  kept.delete(key);
  if (!etag) return;
  kept.set(key, { etag, body });
  if (kept.size > MOST_KEPT) kept.delete(kept.keys().next().value!);
}

export function forgetKeptAnswers(): void {
  kept.clear();
}
