// The settings page: tab permissions, profile, preferences, security,
// payment methods, business details and the about box, with a live clock.
import { html, setHtml, type SafeHtml } from "./html";
import { currencies } from "./currency";
import { currentUser } from "./session-state";
import { settings } from "./settings";
import { timezones } from "./timezones";
import { ACCOUNT_PASSWORD_HINT, SUPERVISOR_PASSWORD_HINT } from "./password-rules";
import { drinks, tabs } from "./list-state";
import { describeClock, startTimeUpdate, updateSettingsDisplay } from "./settings-clock";
import {
  togglePaymentMethod,
  toggleSupervisorPassword,
  updateBusinessSetting,
  updateCurrency,
  updateSupervisorPassword,
  updateTabAddPermission,
  updateTimezone,
} from "./settings-handlers";
import { updateProfile } from "./profile";

const PAYMENT_METHODS = [
  { key: "cash", label: "💵 Cash", hint: "Accept cash payments" },
  { key: "card", label: "💳 Card", hint: "Accept card payments (POS terminal)" },
  { key: "airtel_money", label: "📱 Airtel Money", hint: "Accept Airtel Money mobile payments" },
];

// Sections other modules draw into their container once the page is drawn.
const sectionRenderers = new Map<string, (container: HTMLElement) => void>();

export function registerSettingsSection(
  containerId: string,
  render: (container: HTMLElement) => void,
): void {
  sectionRenderers.set(containerId, render);
}

function section(title: string, body: SafeHtml): SafeHtml {
  return html`<section class="settings-section">
    <h3>${title}</h3>
    ${body}
  </section>`;
}

function option(value: string, label: string, selected: boolean): SafeHtml {
  return html`<option value="${value}" ${selected ? html`selected` : ""}>${label}</option>`;
}

function toggle(id: string, checked: boolean, data: Record<string, string>): SafeHtml {
  const attributes = Object.entries(data).map(([key, value]) => html` data-${key}="${value}"`);
  return html`<label class="switch"
    ><input type="checkbox" id="${id}" ${checked ? html`checked` : ""}${attributes} /><span
      class="slider"
    ></span
  ></label>`;
}

function tabPermissions(): SafeHtml {
  return section(
    "Tab Permissions",
    html`<label for="tab-add-permission">Who can add items to tabs?</label>
      <select id="tab-add-permission">
        ${option("anyone", "Anyone", settings.tabAddPermission === "anyone")}
        ${option("owner_only", "Tab Owner Only", settings.tabAddPermission === "owner_only")}
      </select>
      <p class="hint">
        Anyone = Anyone can add items. Tab Owner Only = Only the person who opened the tab can add
        items.
      </p>`,
  );
}

function profile(): SafeHtml {
  return section(
    "My Profile",
    html`<label for="profile-name">Your Name</label>
      <input
        id="profile-name"
        type="text"
        placeholder="Enter your name"
        value="${currentUser?.name ?? ""}"
      />
      <label for="profile-password">New Password</label>
      <input
        id="profile-password"
        type="password"
        placeholder="Enter new password (leave empty to keep current)"
      />
      <p class="hint">${ACCOUNT_PASSWORD_HINT}</p>
      <label for="profile-password-confirm">Confirm Password</label>
      <input id="profile-password-confirm" type="password" placeholder="Confirm new password" />
      <button type="button" class="btn btn-primary" id="update-profile-btn">
        Update Profile
      </button>`,
  );
}

function preferences(): SafeHtml {
  return section(
    "Preferences",
    html`<label for="currency-select">Display Currency</label>
      <select id="currency-select">
        ${currencies.map((c) => option(c.code, `${c.name} (${c.code})`, c.code === settings.currency))}
      </select>
      <label for="timezone-select">Timezone</label>
      <select id="timezone-select">
        ${timezones.map((tz) => option(tz, tz, tz === settings.timezone))}
      </select>`,
  );
}

function security(): SafeHtml {
  return section(
    "Security",
    html`<div class="setting-item">
        <div>
          <strong>🔐 Supervisor Password</strong>
          <p class="hint">Require password for sensitive actions</p>
        </div>
        ${toggle("supervisor-toggle", settings.supervisorPasswordRequired, {})}
      </div>
      <div
        id="supervisor-password-group"
        ${settings.supervisorPasswordRequired ? "" : html`hidden`}
      >
        <label for="supervisor-password">Supervisor Password</label>
        <input
          id="supervisor-password"
          type="password"
          placeholder="Enter supervisor password"
          autocomplete="new-password"
        />
        <p class="hint">${SUPERVISOR_PASSWORD_HINT}; an empty one removes it.</p>
        <p class="hint" id="supervisor-password-state">
          ${settings.supervisorPasswordSet ? "A supervisor password is set." : "No supervisor password is set yet."}
        </p>
        <p class="hint">
          ℹ️ Admins and Supervisors can remove items without password. Bartenders and Servers need
          this password.
        </p>
      </div>`,
  );
}

function paymentMethods(): SafeHtml {
  return section(
    "Payment Methods",
    html`${PAYMENT_METHODS.map(
      (method) =>
        html`<div class="setting-item">
          <div>
            <strong>${method.label}</strong>
            <p class="hint">${method.hint}</p>
          </div>
          ${toggle(`payment-${method.key}`, settings.paymentMethods.includes(method.key), { method: method.key })}
        </div>`,
    )}`,
  );
}

function businessInformation(): SafeHtml {
  const field = (key: string, label: string, value: string, placeholder: string, type = "text") =>
    html`<label for="business-${key}">${label}</label>
      <input
        id="business-${key}"
        type="${type}"
        data-setting-key="${key}"
        value="${value}"
        placeholder="${placeholder}"
      />`;
  return section(
    "Business Information",
    html`${field("businessName", "Business Name", settings.businessName, "Enter business name")}
      ${field("businessAddress", "Address", settings.businessAddress, "Enter business address")}
      <div class="form-row">
        <div>
          ${field("businessEmail", "Email", settings.businessEmail, "info@yourbar.com", "email")}
        </div>
        <div>${field("businessPhone", "Phone", settings.businessPhone, "+265 000 000 000")}</div>
      </div>`,
  );
}

function about(): SafeHtml {
  const openTabs = tabs.filter((entry) => entry.tab?.status === "open").length;
  return section(
    "About",
    html`<div class="about">
      <img src="icons/icon-64.png" alt="" width="48" height="48" />
      <div>
        <strong>Tapro</strong>
        <p class="hint">Point of Sale System v1.0</p>
      </div>
      <div class="counter"><span id="about-drinks">${drinks.length}</span> Drinks</div>
      <div class="counter"><span id="about-open-tabs">${openTabs}</span> Open Tabs</div>
    </div>`,
  );
}

export function renderSettingsPage(): void {
  const main = document.getElementById("main-content");
  if (!main) return;
  setHtml(
    main,
    html`<div class="settings-page">
      <header class="page-header">
        <div>
          <h2>Settings</h2>
          <p class="subtitle">Configure your Tapro POS system</p>
        </div>
        <div class="clock" id="settings-clock">${describeClock(true)}</div>
      </header>
      ${tabPermissions()} ${profile()} ${preferences()} ${security()} ${paymentMethods()}
      ${businessInformation()} ${section("Locations / Bars", html`<div id="bars-section"></div>`)}
      ${section("Team Members", html`<div id="users-section"></div>`)}
      ${section("💾 Data Backup", html`<div id="backup-section"></div>`)} ${about()}
    </div>`,
  );
  bindSettingsPage();
  for (const [containerId, render] of sectionRenderers) {
    const container = document.getElementById(containerId);
    if (container) render(container);
  }
  updateSettingsDisplay();
  startTimeUpdate();
}

function bindSettingsPage(): void {
  const on = (id: string, event: string, handler: (element: HTMLInputElement) => void) => {
    const element = document.getElementById(id) as HTMLInputElement | null;
    element?.addEventListener(event, () => handler(element));
  };
  on("tab-add-permission", "change", (el) => updateTabAddPermission(el.value));
  on("currency-select", "change", (el) => updateCurrency(el.value));
  on("timezone-select", "change", (el) => updateTimezone(el.value));
  on("supervisor-toggle", "change", (el) => toggleSupervisorPassword(el.checked));
  on("supervisor-password", "change", (el) => void updateSupervisorPassword(el.value));
  on("update-profile-btn", "click", () => void updateProfile());
  for (const method of PAYMENT_METHODS) {
    on(`payment-${method.key}`, "change", (el) => togglePaymentMethod(method.key, el.checked));
  }
  for (const input of document.querySelectorAll<HTMLInputElement>("[data-setting-key]")) {
    input.addEventListener(
      "change",
      () => void updateBusinessSetting(input.dataset.settingKey!, input.value),
    );
  }
}
