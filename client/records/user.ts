// A staff account as the service sends it at sign-in and refresh.
export interface User {
  id: string;
  name: string;
  username?: string;
  role: string;
  business_id: string;
  business_name?: string;
  [field: string]: unknown;
}
