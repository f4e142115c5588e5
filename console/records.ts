// Records the console reads from the service's operator endpoints.

export interface Business {
  id: string;
  name: string;
  owner_email?: string | null;
  plan_id?: string | null;
  plan_name?: string | null;
  is_active: boolean;
}

export interface Plan {
  id: string;
  name: string;
  price: number;
  billing_period?: string | null;
  max_bars?: number | null;
  max_users?: number | null;
  max_drinks?: number | null;
  is_active?: boolean;
}

export interface UserRow {
  id?: string;
  name?: string | null;
  username: string;
  role: string;
  business_id: string;
  business_name?: string | null;
}
