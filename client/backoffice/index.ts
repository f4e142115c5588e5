// The drinks catalogue screens: the Menu and Stock pages and the drink
// form, set up once for the page.
import { registerPage } from "../core/navigation";
import { setupDrinkForm } from "./drink-form";
import { redrawMenuPage, showMenuPage } from "./menu-page";
import { redrawInventoryPage, showInventoryPage } from "./stock-page";

export function setupCatalogue(): void {
  registerPage("drinks", { show: showMenuPage, redrawAfterDataChange: redrawMenuPage });
  registerPage("inventory", {
    show: showInventoryPage,
    redrawAfterDataChange: redrawInventoryPage,
  });
  setupDrinkForm();
}
