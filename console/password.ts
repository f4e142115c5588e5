// The operator's own password change.
import { showToast } from "../client/core/toast";
import { fieldValue, setFieldValue } from "./dialogs";
import { failureText } from "./failures";
import { operatorRequest, RefusedRequest } from "./operator-api";
import { passwordChangeProblem } from "./password-rules";

const FIELDS = ["current-password", "new-password", "confirm-password"];

export async function handlePasswordChange(): Promise<void> {
  const [current, replacement, confirmation] = FIELDS.map(fieldValue);
  const problem = passwordChangeProblem(current, replacement, confirmation);
  if (problem) {
    showToast(problem, "error");
    return;
  }
  try {
    await operatorRequest("PUT", "/super-admin/password", {
      current_password: current,
      new_password: replacement,
    });
  } catch (error) {
    if (error instanceof RefusedRequest) {
      if (error.status !== 401) {
        showToast(error.serviceMessage ?? "Failed to update password", "error");
      }
    } else {
      showToast(failureText("update password", error)!, "error");
    }
    return;
  }
  showToast("Password updated successfully", "success");
  for (const id of FIELDS) setFieldValue(id, "");
}
