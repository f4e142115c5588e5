// Records of the catalogue and the store room, as far as the core reads them.
export interface Customer {
  id: string;
  name?: string;
  [field: string]: unknown;
}

export interface Drink {
  id: string;
  name?: string;
  price?: number;
  stock?: number;
  [field: string]: unknown;
}

export interface WarehouseItem {
  id: string;
  name?: string;
  [field: string]: unknown;
}
