// Rows of the console's tables. Every value from the service goes in as text,
// and ids reach the row actions through data- attributes.
import { html, type SafeHtml } from "../client/core/html";
import { billingOf, countLabel, drinksLabel } from "./plan-rules";
import type { Business, Plan, UserRow } from "./records";

function statusBadge(active: boolean, inactiveText: string): SafeHtml {
  return active
    ? html`<span class="badge badge-green">Active</span>`
    : html`<span class="badge badge-red">${inactiveText}</span>`;
}

function planCell(business: Business): SafeHtml {
  return business.plan_name ? html`${business.plan_name}` : html`<span class="muted">None</span>`;
}

const editBusinessButton = (business: Business) =>
  html`<button type="button" class="btn btn-small" data-action="edit-business" data-id="${business.id}">Edit</button>`;

export function emptyRow(columns: number, text: string): SafeHtml {
  return html`<tr><td colspan="${columns}" class="empty">${text}</td></tr>`;
}

export function recentBusinessRow(business: Business): SafeHtml {
  return html`<tr>
    <td><strong>${business.name}</strong></td>
    <td>${planCell(business)}</td>
    <td>${statusBadge(business.is_active, "Suspended")}</td>
    <td>${editBusinessButton(business)}</td>
  </tr>`;
}

export function businessRow(business: Business): SafeHtml {
  const toggle = business.is_active
    ? html`<button type="button" class="btn btn-small btn-danger" data-action="toggle-business" data-id="${business.id}" data-activate="false">Suspend</button>`
    : html`<button type="button" class="btn btn-small" data-action="toggle-business" data-id="${business.id}" data-activate="true">Activate</button>`;
  return html`<tr>
    <td><strong>${business.name}</strong></td>
    <td>${business.owner_email || "-"}</td>
    <td>${planCell(business)}</td>
    <td>${statusBadge(business.is_active, "Suspended")}</td>
    <td class="actions">${editBusinessButton(business)} ${toggle}</td>
  </tr>`;
}

export function userRow(user: UserRow): SafeHtml {
  return html`<tr>
    <td>${user.name || "-"}</td>
    <td>@${user.username}</td>
    <td>${user.business_name || "-"}</td>
    <td><span class="badge badge-purple">${user.role}</span></td>
    <td><button type="button" class="btn btn-small" data-action="view-business" data-business-id="${user.business_id}">View Business</button></td>
  </tr>`;
}

export function planRow(plan: Plan): SafeHtml {
  return html`<tr>
    <td><strong>${plan.name}</strong></td>
    <td>$${plan.price}</td>
    <td>${billingOf(plan)}</td>
    <td>${countLabel(plan.max_bars)}</td>
    <td>${countLabel(plan.max_users)}</td>
    <td>${drinksLabel(plan.max_drinks)}</td>
    <td>${statusBadge(plan.is_active !== false, "Inactive")}</td>
    <td class="actions">
      <button type="button" class="btn btn-small" data-action="edit-plan" data-id="${plan.id}">Edit</button>
      <button type="button" class="btn btn-small btn-danger" data-action="delete-plan" data-id="${plan.id}">Delete</button>
    </td>
  </tr>`;
}

// The table body of `rows`, or its empty text when there are none.
export function tableBody<T>(
  rows: T[],
  draw: (row: T) => SafeHtml,
  columns: number,
  emptyText: string | null,
): SafeHtml {
  if (rows.length === 0) return emptyText ? emptyRow(columns, emptyText) : html``;
  return html`${rows.map(draw)}`;
}
