// Reading the catalogue again after a change made here, so that every
// screen shows the service's copy.
import { fetchDrinks } from "../core/api";
import { setDrinks } from "../core/list-state";
import { redrawIfShown } from "../core/navigation";

let readsStarted = 0;
let latestKept = 0;

// Reads the list and keeps it, unless a read started later has already
// answered: a slow answer never puts back an older copy.
export async function readCatalogue(): Promise<boolean> {
  const read = ++readsStarted;
  const list = await fetchDrinks();
  if (read < latestKept) return false;
  latestKept = read;
  setDrinks(list);
  return true;
}

export async function reloadCatalogue(): Promise<void> {
  if (!(await readCatalogue())) return;
  redrawIfShown("drinks");
  redrawIfShown("inventory");
}
