// The icon and colour class of an activity entry, chosen from its action
// text (lower-cased, names included) by the first rule that matches.

interface IconRule {
  words: string[];
  icon: string;
  className: string;
}

const RULES: IconRule[] = [
  { words: ["login"], icon: "🔑", className: "login" },
  { words: ["logout"], icon: "🚪", className: "logout" },
  { words: ["customer"], icon: "👤", className: "customer" },
  { words: ["tab"], icon: "📋", className: "tab" },
  { words: ["order", "add", "remove"], icon: "🍺", className: "order" },
  { words: ["payment", "pay"], icon: "💰", className: "payment" },
  { words: ["drink", "menu"], icon: "🍸", className: "drink" },
  { words: ["stock", "inventory"], icon: "📦", className: "stock" },
  { words: ["delete", "remove"], icon: "🗑️", className: "delete" },
  { words: ["create", "open"], icon: "✨", className: "create" },
];

const OTHER = { icon: "📝", className: "default" };

export function activityIconOf(action: string | null | undefined): {
  icon: string;
  className: string;
} {
  const text = String(action ?? "").toLowerCase();
  const rule = RULES.find((candidate) => candidate.words.some((word) => text.includes(word)));
  return rule ? { icon: rule.icon, className: rule.className } : OTHER;
}

export function getActivityIcon(action: string | null | undefined): string {
  return activityIconOf(action).icon;
}
