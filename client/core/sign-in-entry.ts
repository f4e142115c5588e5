// Entering the app with the service's sign-in answer, the same whether the
// user signed in or just created the bar.
import { initializeAppWithUser } from "./app-entry";
import { INVALID_CREDENTIALS, type LoginAnswer } from "./login-request";
import { saveAuthTokens, scheduleTokenRefresh } from "./tokens";

export async function enterWithLoginAnswer(answer: LoginAnswer): Promise<void> {
  if (!answer.access_token || answer.access_token === "invalid" || !answer.user) {
    throw new Error(INVALID_CREDENTIALS);
  }
  // The frame does not wait for the store: the tokens' Web Storage copies
  // are written before this returns, and the store's one transaction is
  // ordered before every later read of it.
  const storing = saveAuthTokens(answer.access_token, answer.refresh_token ?? "", answer.user)
    .then(scheduleTokenRefresh)
    .catch((error) => console.error("Storing the sign-in failed", error));
  initializeAppWithUser(answer.user);
  await storing;
}
