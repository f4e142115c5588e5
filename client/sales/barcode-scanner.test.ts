import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { setDrinks } from "../core/list-state";
import { loadPageMarkup } from "../testing/page-markup";
import { showToast } from "../core/toast";
import { addToTab } from "./add-to-tab";
import type { CodeDetector } from "./barcode-detectors";
import { playBeep } from "./scanner-tones";
import { setCurrentTab } from "./tab-state";

vi.mock("./add-to-tab", () => ({ addToTab: vi.fn() }));
vi.mock("./scanner-tones", () => ({ playBeep: vi.fn() }));
// The camera shows whatever codes a test puts in front of it.
let codesInView: string[] = [];
const detect = vi.fn(async () => codesInView.map((rawValue) => ({ rawValue })));
vi.mock("./barcode-detectors", () => ({
  createBarcodeDetector: async (): Promise<CodeDetector> => ({ detect }),
}));

const { closeBarcodeScanner, openBarcodeScanner, toggleScannerFlash } =
  await import("./barcode-scanner");
const { submitManualBarcode } = await import("./manual-barcode");
const { setupBarcodeScanner } = await import("./scanner-modal");

loadPageMarkup();
setupBarcodeScanner();

const PROMPT = "Position barcode in the frame";
const DENIED = "Camera access denied. Please allow camera permissions.";

function fakeCamera(capabilities: object = {}, settings: object = {}) {
  const track = {
    stop: vi.fn(),
    getCapabilities: () => capabilities,
    getSettings: () => settings,
    applyConstraints: vi.fn(async () => {}),
  };
  const stream = Object.assign(new MediaStream(), {
    getTracks: () => [track],
    getVideoTracks: () => [track],
  });
  return { track, stream };
}

let getUserMedia: ReturnType<typeof vi.fn>;
const modalOpen = () => document.getElementById("scanner-modal")!.classList.contains("open");
const status = () => document.getElementById("scanner-status")!;
const video = () => document.getElementById("scanner-video") as HTMLVideoElement;
const toast = () => document.querySelector(".toast-message")?.textContent ?? null;
const manualField = () => document.getElementById("manual-barcode-input") as HTMLInputElement;

beforeEach(() => {
  setDrinks([
    { id: "lager", name: "Lager", barcode: "BR001", stock: 10 },
    { id: "stout", name: "Stout", barcode: "5000112637722", stock: 4 },
  ]);
  setCurrentTab("tab-1");
  codesInView = [];
  getUserMedia = vi.fn(async () => fakeCamera().stream);
  Object.defineProperty(navigator, "mediaDevices", {
    value: { getUserMedia },
    configurable: true,
  });
  // The fake camera has a picture from the start.
  Object.defineProperty(video(), "readyState", { value: 4, configurable: true });
  document.getElementById("toast-container")!.replaceChildren();
  vi.mocked(addToTab).mockReset().mockResolvedValue(true);
  vi.mocked(playBeep).mockReset();
  detect.mockClear();
});

afterEach(closeBarcodeScanner);

describe("opening and closing", () => {
  it("asks for the rear camera only, shows it, and releases it on closing", async () => {
    const camera = fakeCamera();
    getUserMedia.mockResolvedValue(camera.stream);
    await openBarcodeScanner();
    expect(getUserMedia).toHaveBeenCalledWith(
      expect.objectContaining({
        audio: false,
        video: expect.objectContaining({ facingMode: "environment" }),
      }),
    );
    expect([modalOpen(), status().textContent, video().srcObject]).toEqual([
      true,
      PROMPT,
      camera.stream,
    ]);
    closeBarcodeScanner();
    expect(camera.track.stop).toHaveBeenCalled();
    expect([modalOpen(), video().srcObject]).toEqual([false, null]);
  });

  it("the header's × also releases the camera", async () => {
    const camera = fakeCamera();
    getUserMedia.mockResolvedValue(camera.stream);
    await openBarcodeScanner();
    document.querySelector<HTMLElement>("#scanner-modal .modal-close")!.click();
    expect(camera.track.stop).toHaveBeenCalled();
  });

  it("a refused camera leaves the modal open with the error status", async () => {
    getUserMedia.mockRejectedValue(new DOMException("denied", "NotAllowedError"));
    await openBarcodeScanner();
    expect([modalOpen(), status().textContent]).toEqual([true, DENIED]);
    expect(status().classList.contains("scanner-status-error")).toBe(true);
  });

  it("a camera granted only after closing is stopped at once and never shown", async () => {
    const camera = fakeCamera();
    let grant!: (stream: MediaStream) => void;
    getUserMedia.mockReturnValue(new Promise((resolve) => (grant = resolve)));
    const opening = openBarcodeScanner();
    await vi.waitFor(() => expect(getUserMedia).toHaveBeenCalled());
    closeBarcodeScanner();
    grant(camera.stream);
    await opening;
    expect(camera.track.stop).toHaveBeenCalled();
    expect([modalOpen(), video().srcObject]).toEqual([false, null]);
  });
});

describe("the scan loop", () => {
  it("an unmatched code held in view: one status, one failure tone, then the pause", async () => {
    codesInView = ["NOPE-1"];
    await openBarcodeScanner();
    await vi.waitFor(() => expect(status().textContent).toBe("Barcode: NOPE-1 (Not found)"));
    const detectionsSoFar = detect.mock.calls.length;
    await new Promise((resolve) => setTimeout(resolve, 100));
    expect(detect.mock.calls.length).toBe(detectionsSoFar);
    expect(vi.mocked(playBeep).mock.calls).toEqual([[false]]);
    expect(addToTab).not.toHaveBeenCalled();
  });

  it("a code that matches only in another case is not found", async () => {
    codesInView = ["br001"];
    await openBarcodeScanner();
    await vi.waitFor(() => expect(status().textContent).toBe("Barcode: br001 (Not found)"));
  });

  it("a found drink goes on the current tab once, then the scanner closes", async () => {
    codesInView = ["5000112637722", "BR001"];
    await openBarcodeScanner();
    await vi.waitFor(() => expect(status().textContent).toBe("Found: Stout"));
    expect(status().classList.contains("scanner-status-success")).toBe(true);
    await vi.waitFor(() => expect(toast()).toBe("Stout added"));
    expect(vi.mocked(addToTab).mock.calls).toEqual([["stout"]]);
    expect(vi.mocked(playBeep).mock.calls).toEqual([[true]]);
    await vi.waitFor(() => expect(modalOpen()).toBe(false), { timeout: 2000 });
  });

  it("a found drink without a current tab asks for one", async () => {
    setCurrentTab(null);
    codesInView = ["BR001"];
    await openBarcodeScanner();
    await vi.waitFor(() => expect(toast()).toBe("Select a tab first"));
    expect(addToTab).not.toHaveBeenCalled();
  });

  it("a refused add keeps the add's own message", async () => {
    vi.mocked(addToTab).mockImplementation(async () => {
      showToast("Item not available", "error");
      return false;
    });
    codesInView = ["BR001"];
    await openBarcodeScanner();
    await vi.waitFor(() => expect(addToTab).toHaveBeenCalled());
    expect(toast()).toBe("Item not available");
  });

  it("a detection that fails is ignored and the loop goes on", async () => {
    detect.mockRejectedValueOnce(new Error("decoder not ready"));
    codesInView = ["BR001"];
    await openBarcodeScanner();
    await vi.waitFor(() => expect(status().textContent).toBe("Found: Lager"));
  });
});

describe("manual entry", () => {
  it.each([
    ["a blank field", "   ", "Please enter a barcode", true, []],
    ["an unmatched code", "NOPE", "Drink not found: NOPE", false, []],
    ["a code in another case", "br001", "Drink not found: br001", false, []],
    ["a code with blanks around it", "  BR001 ", "Lager added", false, [["lager"]]],
  ])("%s", async (_, typed, message, staysOpen, adds) => {
    await openBarcodeScanner();
    manualField().value = typed;
    await submitManualBarcode();
    expect([toast(), modalOpen()]).toEqual([message, staysOpen]);
    expect(vi.mocked(addToTab).mock.calls).toEqual(adds);
    expect(playBeep).not.toHaveBeenCalled();
  });

  it("a found drink without a current tab asks for one and closes the scanner", async () => {
    setCurrentTab(null);
    await openBarcodeScanner();
    manualField().value = "BR001";
    await submitManualBarcode();
    expect([toast(), modalOpen()]).toEqual(["Select a tab first", false]);
    expect(addToTab).not.toHaveBeenCalled();
  });

  it("Enter in the field adds, and the field keeps its text", async () => {
    await openBarcodeScanner();
    manualField().value = "BR001";
    manualField().dispatchEvent(new KeyboardEvent("keydown", { key: "Enter" }));
    await vi.waitFor(() => expect(addToTab).toHaveBeenCalledWith("lager"));
    expect(manualField().value).toBe("BR001");
  });
});

describe("toggleScannerFlash", () => {
  it.each([
    ["a camera without a torch", {}, {}, "Flash not available on this device", undefined],
    ["a torch that is off", { torch: true }, { torch: false }, null, true],
    ["a torch that is on", { torch: true }, { torch: true }, null, false],
  ])("%s", async (_, capabilities, settings, message, torch) => {
    const camera = fakeCamera(capabilities, settings);
    getUserMedia.mockResolvedValue(camera.stream);
    await openBarcodeScanner();
    await toggleScannerFlash();
    expect(toast()).toBe(message);
    expect(camera.track.applyConstraints.mock.calls).toEqual(
      torch === undefined ? [] : [[{ advanced: [{ torch }] }]],
    );
  });

  it("does nothing while no camera is held", async () => {
    getUserMedia.mockRejectedValue(new Error("no camera"));
    await openBarcodeScanner();
    await toggleScannerFlash();
    expect(toast()).toBeNull();
  });
});
