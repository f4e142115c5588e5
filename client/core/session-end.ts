// The seam through which the request path and the token refresh end a
// session the service refused, without depending on the sign-out itself.
// The page's entry point connects it to `logout`.

export const SESSION_EXPIRED = "Session expired. Please log in again.";

type SessionEndHandler = (reason?: string) => Promise<void> | void;

let handler: SessionEndHandler = () => {};

export function onSessionEnd(end: SessionEndHandler): void {
  handler = end;
}

export function endSession(reason?: string): Promise<void> {
  return Promise.resolve(handler(reason));
}
