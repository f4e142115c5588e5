// Reading the catalogue again after a change made here, so that every
// screen shows the service's copy.
import { fetchDrinks } from "../core/api";
import { setDrinks } from "../core/list-state";
import { redrawIfShown } from "../core/navigation";

export async function reloadCatalogue(): Promise<void> {
  setDrinks(await fetchDrinks());
  redrawIfShown("drinks");
  redrawIfShown("inventory");
}
