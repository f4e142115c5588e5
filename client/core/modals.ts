// Modal dialogs: each is a layer with id "<type>-modal", shown and hidden by
// type. Neither a key press nor a click outside closes one.

type ModalPreparer = () => void | Promise<void>;
const preparers = new Map<string, ModalPreparer>();

// Lets the modal's owner fill it each time it opens.
export function registerModalPreparer(type: string, prepare: ModalPreparer): void {
  preparers.set(type, prepare);
}

export async function showModal(type: string): Promise<void> {
  const modal = document.getElementById(`${type}-modal`);
  if (!modal) return;
  await preparers.get(type)?.();
  modal.classList.add("open");
}

export function hideModal(type: string): void {
  document.getElementById(`${type}-modal`)?.classList.remove("open");
}

// Binds every [data-close-modal] button to hide its modal; bound again at
// each sign-in, replacing the earlier binding.
export function setupModalHandlers(): void {
  for (const button of document.querySelectorAll<HTMLElement>("[data-close-modal]")) {
    button.onclick = () => hideModal(button.dataset.closeModal!);
  }
  const newTab = document.getElementById("new-tab-btn");
  if (newTab) newTab.onclick = () => void showModal("tab");
}
