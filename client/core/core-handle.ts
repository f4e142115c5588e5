// `window.taproCore`: the core's request functions and stores, reachable by
// name for diagnosis from the browser's console and for the browser tests,
// which drive the request path, the offline queue and the working lists the
// way the screens do.
import * as api from "./api";
import { isOffline } from "./connectivity";
import * as lists from "./list-state";
import { fetchAPI } from "./service-client";
import { currentUser } from "./session-state";
import { getSyncQueue } from "./sync-queue";
import { processSyncQueue } from "./sync-replay";
import { loadAllData } from "./working-lists";

export function exposeCore(): void {
  Object.assign(window, {
    taproCore: {
      ...api,
      fetchAPI,
      loadAllData,
      processSyncQueue,
      getSyncQueue,
      isOffline,
      currentUser: () => currentUser,
      lists: () => ({
        customers: lists.customers,
        drinks: lists.drinks,
        tabs: lists.tabs,
        warehouseItems: lists.warehouseItems,
        bars: lists.bars,
      }),
    },
  });
}
