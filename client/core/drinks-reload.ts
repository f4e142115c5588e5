// Reading the drinks again after a change (a sale, a removal, a stock or
// catalogue edit), so that every screen shows the service's copy.
import { fetchDrinks } from "./api";
import { setDrinks } from "./list-state";
import { redrawIfShown } from "./navigation";

// The pages drawn from the drinks list.
const DRINK_PAGES = ["pos", "drinks", "inventory"];

let readsStarted = 0;
let latestKept = 0;

// Reads the list and keeps it, unless a read started later has already
// answered: a slow answer never puts back an older copy.
export async function readDrinks(): Promise<boolean> {
  const read = ++readsStarted;
  const list = await fetchDrinks();
  if (read < latestKept) return false;
  latestKept = read;
  setDrinks(list);
  return true;
}

// Reads the drinks and draws again the drinks page shown, if any.
export async function reloadDrinks(): Promise<void> {
  if (!(await readDrinks())) return;
  DRINK_PAGES.forEach(redrawIfShown);
}
