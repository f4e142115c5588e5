// The desktop shell's object on the page, when the page runs inside the
// shell: the service it names, how that service was chosen, and its commands.

export type ServiceMode = "unset" | "this_computer" | "another_computer" | "managed";

export interface DesktopShell {
  serviceUrl?: string;
  // Absent from a shell that cannot choose its service.
  serviceMode?: ServiceMode;
  // Answers a string or fails with the words to show.
  invoke(name: string, args?: Record<string, string>): Promise<string>;
}

export function desktopShell(): DesktopShell | null {
  return (window as { __DESKTOP_SHELL__?: DesktopShell }).__DESKTOP_SHELL__ ?? null;
}
