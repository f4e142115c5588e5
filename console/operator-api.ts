// The console's requests to the service's operator endpoints. A refused
// request throws `RefusedRequest` with the service's message; a 401 also
// drops the token and tells the page to return to the sign-in card.
import { dropToken, readToken } from "./operator-token";

declare const __TAPRO_PRODUCTION_API__: string;

const LOCAL_SERVICE_URL = "http://localhost:3000";

// A page served from a host named exactly "localhost" (also inside the desktop
// shell) talks to the service on this machine; any other host to production.
export function consoleServiceBase(hostname: string, productionUrl: string): string {
  return hostname === "localhost" ? LOCAL_SERVICE_URL : productionUrl;
}

const SERVICE_BASE = consoleServiceBase(location.hostname, __TAPRO_PRODUCTION_API__);

export class RefusedRequest extends Error {
  constructor(
    readonly status: number,
    readonly serviceMessage: string | null,
  ) {
    super(serviceMessage ?? `HTTP ${status}`);
  }
}

let onSignedOut: () => void = () => {};

// Called when the service no longer accepts the operator's token.
export function whenTokenRejected(handler: () => void): void {
  onSignedOut = handler;
}

async function messageOf(response: Response): Promise<string | null> {
  try {
    const body = await response.json();
    return typeof body?.message === "string" ? body.message : null;
  } catch {
    return null;
  }
}

// Sends one request; answers the parsed JSON body (null when empty). A
// request that gets no answer rejects with the browser's own error.
export async function operatorRequest<T>(
  method: string,
  path: string,
  body?: unknown,
  withToken = true,
): Promise<T> {
  const headers: Record<string, string> = {};
  if (body !== undefined) headers["Content-Type"] = "application/json";
  const token = withToken ? readToken() : null;
  if (token) headers.Authorization = `Bearer ${token}`;
  const response = await fetch(SERVICE_BASE + path, {
    method,
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!response.ok) {
    const refusal = new RefusedRequest(response.status, await messageOf(response));
    if (response.status === 401 && withToken) {
      dropToken();
      onSignedOut();
    }
    throw refusal;
  }
  const text = await response.text();
  return (text ? JSON.parse(text) : null) as T;
}
