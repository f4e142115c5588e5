// Entry point of the POS page.
import "./core/fonts";
import { showServiceStatus } from "./core/service-status";

const status = document.getElementById("service-status");
if (status) void showServiceStatus(status);
