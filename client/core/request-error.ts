// How a request to the service failed. Screens read the message ("HTTP 403"
// and the like); the offline queue reads the kind: only a refusal is final.
export type FailureKind =
  // No network, a timeout, or a gateway saying the service is down
  // (502/503/504): the write is kept and sent again later.
  | "unreachable"
  // The service answered and said no (any other non-2xx).
  | "refused"
  // The session is over: no token, or the service refused its refresh.
  | "session-ended";

export class RequestError extends Error {
  constructor(
    message: string,
    readonly kind: FailureKind,
    readonly status: number | null = null,
    // The parsed error answer, e.g. { message } or a 409's conflicting record.
    readonly answer: unknown = null,
  ) {
    super(message);
    this.name = "RequestError";
  }

  // The service's own words, when it gave any.
  get serviceMessage(): string | null {
    const message = (this.answer as { message?: unknown } | null)?.message;
    return typeof message === "string" ? message : null;
  }
}

export function isUnreachable(error: unknown): boolean {
  return error instanceof RequestError && error.kind === "unreachable";
}

// What to tell the user about a failure: the service's own words when it
// gave any (the reason it refused), else the request path's text; a write
// that never reached the service says so rather than a browser's wording.
export function failureText(error: unknown): string {
  if (isUnreachable(error)) return "The service cannot be reached";
  if (error instanceof RequestError) return error.serviceMessage ?? error.message;
  return error instanceof Error ? error.message : String(error);
}
