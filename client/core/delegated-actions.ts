// Clicks on markup drawn as text reach their handlers through one listener
// per container: a button names its action in `data-action` and carries the
// ids it acts on in other `data-` attributes, never in script text.
export type ActionHandler = (target: HTMLElement, event: Event) => void;

export function bindActions(
  container: HTMLElement,
  handlers: Record<string, ActionHandler>,
  eventName = "click",
): void {
  container.addEventListener(eventName, (event) => {
    const target = (event.target as HTMLElement).closest<HTMLElement>("[data-action]");
    if (!target || !container.contains(target)) return;
    const handler = handlers[target.dataset.action!];
    if (handler) handler(target, event);
  });
}
