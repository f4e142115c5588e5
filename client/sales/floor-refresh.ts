// Bringing the floor's views up to date after a sale or a removal changed
// the service's stock and tabs.
import { fetchDrinks } from "../core/api";
import { setDrinks } from "../core/list-state";
import { redrawIfShown } from "../core/navigation";

// Reads the drinks again so the cards show the service's stock, and draws
// the POS page afresh when it is the page shown.
export async function reloadDrinks(): Promise<void> {
  setDrinks(await fetchDrinks());
  redrawIfShown("pos");
}
