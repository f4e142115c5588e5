// A plan of the catalogue as the public list (/plans) gives it; the
// operator's list adds the id and the active state.
export interface PublicPlan {
  name: string;
  price: number;
  billing_period?: string | null;
  max_bars?: number | null;
  max_users?: number | null;
  max_drinks?: number | null;
}

export interface Plan extends PublicPlan {
  id: string;
  is_active?: boolean;
}
