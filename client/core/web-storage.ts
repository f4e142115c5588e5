// Web Storage (localStorage) of the page. Writes and removals that throw,
// because storage is unavailable or full, are skipped: they only keep copies.

// Keys of the frame; the token copies are kept under the auth store's keys.
export const STORAGE_KEYS = {
  businessId: "zovavav_business_id",
  currentBar: "zovavav_current_bar",
} as const;

export function readStorage(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function writeStorage(key: string, value: string): void {
  try {
    localStorage.setItem(key, value);
  } catch (error) {
    console.warn(`Web Storage write of ${key} skipped`, error);
  }
}

export function removeStorage(key: string): void {
  try {
    localStorage.removeItem(key);
  } catch (error) {
    console.warn(`Web Storage removal of ${key} skipped`, error);
  }
}

export function clearStorage(): void {
  try {
    localStorage.clear();
  } catch (error) {
    console.warn("Web Storage could not be cleared", error);
  }
}
