// The status line under a form of the screens before the app (sign-in, set-up,
// "Create your bar"): its text, styled as information or as an error.
export function showAuthMessage(boxId: string, text: string, state: "info" | "error"): void {
  const box = document.getElementById(boxId);
  if (!box) return;
  box.textContent = text;
  box.dataset.state = state;
}
