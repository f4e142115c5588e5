// A venue of the business.
export interface Bar {
  id: string;
  name?: string;
  location?: string | null;
}
