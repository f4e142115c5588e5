// The four roles and what each may see and do in the page. The service
// enforces the same rules; these only decide what is shown.

export interface Role {
  name: string;
  canManageSettings: boolean;
  canManageCustomers: boolean;
  canManageDrinks: boolean;
  canManageWarehouse: boolean;
  canAdjustStock: boolean;
  canOpenCloseTabs: boolean;
  canRemoveItems: boolean;
  canProcessPayments: boolean;
  canViewReports: boolean;
  color: string;
}

export type Permission = Exclude<keyof Role, "name" | "color">;

// Bartenders and servers may open tabs and take payment, nothing more.
const FLOOR_STAFF: Omit<Role, "name" | "color"> = {
  canManageSettings: false,
  canManageCustomers: false,
  canManageDrinks: false,
  canManageWarehouse: false,
  canAdjustStock: false,
  canOpenCloseTabs: true,
  canRemoveItems: false,
  canProcessPayments: true,
  canViewReports: false,
};

export const roles: Record<string, Role> = {
  admin: {
    name: "Administrator",
    canManageSettings: true,
    canManageCustomers: true,
    canManageDrinks: true,
    canManageWarehouse: true,
    canAdjustStock: true,
    canOpenCloseTabs: true,
    canRemoveItems: true,
    canProcessPayments: true,
    canViewReports: true,
    color: "#f78166",
  },
  supervisor: {
    name: "Supervisor",
    canManageSettings: false,
    canManageCustomers: false,
    canManageDrinks: true,
    canManageWarehouse: true,
    canAdjustStock: true,
    canOpenCloseTabs: true,
    canRemoveItems: true,
    canProcessPayments: true,
    canViewReports: true,
    color: "#a371f7",
  },
  bartender: { name: "Bartender", ...FLOOR_STAFF, color: "#58a6ff" },
  server: { name: "Server", ...FLOOR_STAFF, color: "#3fb950" },
};

export const UNKNOWN_ROLE_COLOR = "#8b949e";

// The role of `role`, or undefined for a value outside the table.
export function roleOf(role: string | undefined): Role | undefined {
  return role !== undefined && Object.hasOwn(roles, role) ? roles[role] : undefined;
}

export function can(role: string | undefined, permission: Permission): boolean {
  return roleOf(role)?.[permission] ?? false;
}
