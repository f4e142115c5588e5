// What the "Create your bar" form sends, or the first thing to mend before
// it can: the same limits the service holds the first business to.
import { accountPasswordProblem } from "./password-rules";

export const NAME_MAX = 100;

export interface FirstBusinessForm {
  businessName: string;
  ownerName: string;
  username: string;
  password: string;
  setupCode: string;
}

export interface FirstBusinessBody {
  business_name: string;
  owner_name: string;
  username: string;
  password: string;
  setup_code?: string;
}

// Characters as typed, as the service counts them.
const tooLong = (text: string) => [...text].length > NAME_MAX;

// Names and codes are trimmed; the password is taken as typed.
export function firstBusinessBody(
  form: FirstBusinessForm,
  codeRequired: boolean,
): FirstBusinessBody | { problem: string } {
  const businessName = form.businessName.trim();
  const ownerName = form.ownerName.trim();
  const username = form.username.trim();
  const setupCode = form.setupCode.trim();
  const problem =
    (!businessName && "Enter the bar's name") ||
    (tooLong(businessName) && `The bar's name can be at most ${NAME_MAX} characters`) ||
    (!ownerName && "Enter the owner's name") ||
    (tooLong(ownerName) && `The owner's name can be at most ${NAME_MAX} characters`) ||
    (!username && "Choose a user name for signing in") ||
    accountPasswordProblem(form.password) ||
    (codeRequired && !setupCode && "Enter the set-up code from the server's log");
  if (problem) return { problem };
  const body: FirstBusinessBody = {
    business_name: businessName,
    owner_name: ownerName,
    username,
    password: form.password,
  };
  if (codeRequired) body.setup_code = setupCode;
  return body;
}
