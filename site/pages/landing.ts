// The landing page: plans from the service, download cards from the site's
// settings, the carousel and the narrow-screen menu.
import "./site.css";

import { setHtml } from "../../client/core/html";
import { availableDownloads } from "../../client/core/platform-downloads";
import { loadSiteConfig } from "../../client/core/site-config";
import { dropMissingSlides, setupCarousel } from "./carousel";
import { downloadGrid } from "./download-cards";
import { fillFooterYear } from "./footer-year";
import { setupMobileMenu } from "./mobile-menu";
import { fetchPublicPlans, pricingGrid } from "./pricing-cards";

// Links shared as "/?app=true" open the point-of-sale page.
if (new URLSearchParams(location.search).get("app") === "true") {
  location.replace("/app");
} else {
  fillFooterYear();
  setupMobileMenu(document.getElementById("menu-button")!, document.getElementById("mobile-menu")!);
  const carousel = document.getElementById("carousel")!;
  void dropMissingSlides(carousel.querySelector(".carousel-track")!).then(() =>
    setupCarousel(carousel),
  );
  void loadSiteConfig().then((config) => {
    void availableDownloads(config).then((links) => {
      setHtml(document.getElementById("download-grid")!, downloadGrid(links));
    });
    void fetchPublicPlans(config.serviceUrl).then((plans) => {
      setHtml(document.getElementById("pricing-grid")!, pricingGrid(plans));
    });
  });
}
