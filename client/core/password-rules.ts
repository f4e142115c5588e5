// The shortest passwords the service accepts, with the texts the forms show
// before sending one: the same words the service answers a shorter one with.
// An empty supervisor password removes it, so it is never too short.
export const ACCOUNT_PASSWORD_MIN = 8;
export const SUPERVISOR_PASSWORD_MIN = 4;

export const ACCOUNT_PASSWORD_HINT = `At least ${ACCOUNT_PASSWORD_MIN} characters`;
export const SUPERVISOR_PASSWORD_HINT = `At least ${SUPERVISOR_PASSWORD_MIN} characters`;

// Characters as typed, so a letter outside ASCII counts once.
const length = (password: string) => [...password].length;

export function accountPasswordProblem(password: string): string | null {
  return length(password) < ACCOUNT_PASSWORD_MIN
    ? `Password must be at least ${ACCOUNT_PASSWORD_MIN} characters`
    : null;
}

export function supervisorPasswordProblem(password: string): string | null {
  return password !== "" && length(password) < SUPERVISOR_PASSWORD_MIN
    ? `Supervisor password must be at least ${SUPERVISOR_PASSWORD_MIN} characters`
    : null;
}
