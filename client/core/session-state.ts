// The signed-in user (`currentUser`), null while signed out.
import type { User } from "../records/user";

export let currentUser: User | null = null;

export function setCurrentUser(user: User | null): void {
  currentUser = user;
}

// A name changed on the profile form; the rest of the record stays.
export function renameCurrentUser(name: string): void {
  if (currentUser) currentUser = { ...currentUser, name };
}
