// The page's IndexedDB database "TaproBarDB": sign-in tokens and user (auth),
// the working lists' last copies (cache), the queue of writes made offline
// (syncQueue) and the till's device keys, which outlive sign-out.

const DB_NAME = "TaproBarDB";
const DB_VERSION = 2;

export type StoreName = "auth" | "cache" | "syncQueue" | "deviceKeys";

const STORES: Record<StoreName, { keyPath: string; indexes: string[] }> = {
  auth: { keyPath: "key", indexes: ["type"] },
  cache: { keyPath: "key", indexes: ["expiry"] },
  syncQueue: { keyPath: "id", indexes: ["type", "synced", "created"] },
  deviceKeys: { keyPath: "username", indexes: [] },
};

let opening: Promise<IDBDatabase> | null = null;

function requestResult<T>(request: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

// Opens the database once per page and keeps the handle for every later call.
export function openDB(): Promise<IDBDatabase> {
  opening ??= new Promise((resolve, reject) => {
    const request = indexedDB.open(DB_NAME, DB_VERSION);
    request.onupgradeneeded = () => {
      const db = request.result;
      for (const [name, { keyPath, indexes }] of Object.entries(STORES)) {
        if (db.objectStoreNames.contains(name)) continue;
        const store = db.createObjectStore(name, { keyPath });
        for (const index of indexes) store.createIndex(index, index, { unique: false });
      }
    };
    request.onsuccess = () => {
      const db = request.result;
      // A page of a newer version waits for this handle to upgrade the
      // database: let it go, and open afresh on the next call.
      db.onversionchange = () => {
        db.close();
        opening = null;
      };
      resolve(db);
    };
    request.onerror = () => {
      opening = null;
      reject(request.error);
    };
  });
  return opening;
}

function completion(transaction: IDBTransaction): Promise<void> {
  return new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onerror = () => reject(transaction.error);
    transaction.onabort = () => reject(transaction.error);
  });
}

async function withStore<T>(
  name: StoreName,
  mode: IDBTransactionMode,
  act: (store: IDBObjectStore) => IDBRequest<T>,
): Promise<T> {
  const db = await openDB();
  const transaction = db.transaction(name, mode);
  const result = requestResult(act(transaction.objectStore(name)));
  await completion(transaction);
  return result;
}

export async function dbPut(name: StoreName, data: object): Promise<void> {
  await withStore(name, "readwrite", (store) => store.put(data));
}

// Several records in one transaction: all of them are stored, or none.
export async function dbPutAll(name: StoreName, records: object[]): Promise<void> {
  const db = await openDB();
  const transaction = db.transaction(name, "readwrite");
  const store = transaction.objectStore(name);
  for (const record of records) store.put(record);
  await completion(transaction);
}

export function dbGet<T>(name: StoreName, key: string): Promise<T | undefined> {
  return withStore(name, "readonly", (store) => store.get(key) as IDBRequest<T | undefined>);
}

// The records under `keys`, in their order, read in one transaction.
export async function dbGetMany<T>(name: StoreName, keys: string[]): Promise<Array<T | undefined>> {
  const db = await openDB();
  const transaction = db.transaction(name, "readonly");
  const store = transaction.objectStore(name);
  const reads = keys.map((key) => requestResult(store.get(key) as IDBRequest<T | undefined>));
  await completion(transaction);
  return Promise.all(reads);
}

// All records in ascending key order.
export function dbGetAll<T>(name: StoreName): Promise<T[]> {
  return withStore(name, "readonly", (store) => store.getAll() as IDBRequest<T[]>);
}

export async function dbClear(name: StoreName): Promise<void> {
  await withStore(name, "readwrite", (store) => store.clear());
}

export async function dbDelete(name: StoreName, key: string): Promise<void> {
  await withStore(name, "readwrite", (store) => store.delete(key));
}
