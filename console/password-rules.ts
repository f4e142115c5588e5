// Checks of the operator's password change, in the order the form reports them.
export const MIN_PASSWORD_LENGTH = 6;

export function passwordChangeProblem(
  current: string,
  replacement: string,
  confirmation: string,
): string | null {
  if (!current || !replacement) return "Please fill all fields";
  if (replacement !== confirmation) return "Passwords do not match";
  if ([...replacement].length < MIN_PASSWORD_LENGTH) {
    return `Password must be at least ${MIN_PASSWORD_LENGTH} characters`;
  }
  return null;
}
