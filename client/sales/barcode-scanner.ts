// The camera scanner: while open it holds the camera and, once per display
// frame, asks the detector for codes in the camera picture. A code that
// names a drink puts it on the current tab and closes the scanner a second
// later; an unmatched code pauses detection for two seconds. Closing
// releases the camera at once, and a camera granted only after the scanner
// was closed is stopped as soon as it arrives.
import { drinks } from "../core/list-state";
import { hideModal, showModal } from "../core/modals";
import { showToast } from "../core/toast";
import { createBarcodeDetector, type CodeDetector } from "./barcode-detectors";
import { findDrinkByBarcode } from "./barcode-lookup";
import { ScanMemory } from "./scan-memory";
import { addScannedDrink } from "./scanned-drink";
import { playBeep } from "./scanner-tones";

export const SCANNER_PROMPT = "Position barcode in the frame";
const CLOSE_AFTER_HIT_MS = 1000;
// HTMLMediaElement's ready state once the picture of the current frame is in.
const HAVE_CURRENT_DATA = 2;
const CAMERA: MediaStreamConstraints = {
  video: { facingMode: "environment", width: { ideal: 1280 }, height: { ideal: 720 } },
  audio: false,
};

// One opening of the scanner; a later opening never acts on an earlier one.
interface ScannerSession {
  stream: MediaStream | null;
  track: MediaStreamTrack | null;
  detector: CodeDetector | null;
  scanning: boolean;
  memory: ScanMemory;
}

let session: ScannerSession | null = null;

const cameraPicture = () => document.getElementById("scanner-video") as HTMLVideoElement;

export function setScannerStatus(text: string, style: "normal" | "success" | "error"): void {
  const status = document.getElementById("scanner-status");
  if (!status) return;
  status.textContent = text;
  status.className = `scanner-status scanner-status-${style}`;
}

function stopCamera(stream: MediaStream | null, track: MediaStreamTrack | null): void {
  track?.stop();
  stream?.getTracks().forEach((each) => each.stop());
}

export async function openBarcodeScanner(): Promise<void> {
  closeBarcodeScanner();
  const opening: ScannerSession = {
    stream: null,
    track: null,
    detector: null,
    scanning: false,
    memory: new ScanMemory(),
  };
  session = opening;
  void showModal("scanner");
  setScannerStatus("Requesting camera access...", "normal");
  try {
    opening.detector = await createBarcodeDetector();
    // Closed meanwhile: no camera is asked for, and one granted late is
    // stopped as soon as it arrives.
    if (session !== opening) return;
    const stream = await navigator.mediaDevices.getUserMedia(CAMERA);
    if (session !== opening) {
      stopCamera(stream, null);
      return;
    }
    opening.stream = stream;
    opening.track = stream.getVideoTracks()[0] ?? null;
    cameraPicture().srcObject = stream;
  } catch {
    if (session === opening) {
      setScannerStatus("Camera access denied. Please allow camera permissions.", "error");
    }
    return;
  }
  setScannerStatus(SCANNER_PROMPT, "normal");
  opening.scanning = true;
  void scanBarcode();
}

export function closeBarcodeScanner(): void {
  const closing = session;
  session = null;
  if (closing) {
    closing.scanning = false;
    stopCamera(closing.stream, closing.track);
  }
  const picture = cameraPicture();
  if (picture) picture.srcObject = null;
  hideModal("scanner");
}

// The raw text of the first code in the camera picture, or null when none
// is there or the detection itself failed (the loop simply goes on).
async function firstCode(
  detector: CodeDetector,
  picture: HTMLVideoElement,
): Promise<string | null> {
  try {
    const codes = await detector.detect(picture);
    return codes[0]?.rawValue ?? null;
  } catch {
    return null;
  }
}

async function handleCode(current: ScannerSession, code: string): Promise<void> {
  const drink = findDrinkByBarcode(code, drinks);
  if (!drink) {
    setScannerStatus(`Barcode: ${code} (Not found)`, "normal");
    playBeep(false);
    current.memory.startCooldown(() => {
      if (current.scanning) setScannerStatus(SCANNER_PROMPT, "normal");
    });
    return;
  }
  current.scanning = false;
  setScannerStatus(`Found: ${drink.name ?? ""}`, "success");
  playBeep(true);
  await addScannedDrink(drink);
  setTimeout(() => {
    if (session === current) closeBarcodeScanner();
  }, CLOSE_AFTER_HIT_MS);
}

// One pass of the scan loop over the current opening: at most one detection
// in flight, none during the pause after an unmatched code.
export async function scanBarcode(): Promise<void> {
  const current = session;
  if (!current?.scanning) return;
  const picture = cameraPicture();
  if (picture.readyState >= HAVE_CURRENT_DATA && current.detector && !current.memory.coolingDown) {
    const code = await firstCode(current.detector, picture);
    if (code !== null && current.scanning && current.memory.takeNew(code)) {
      await handleCode(current, code);
    }
  }
  if (!current.scanning) return;
  requestAnimationFrame(() => {
    if (session === current) void scanBarcode();
  });
}

// The torch of the camera in use, where the camera has one.
export async function toggleScannerFlash(): Promise<void> {
  const track = session?.track;
  if (!track) return;
  const capabilities = track.getCapabilities?.() ?? {};
  if (!("torch" in capabilities)) {
    showToast("Flash not available on this device", "info");
    return;
  }
  const lit = Boolean((track.getSettings() as { torch?: boolean }).torch);
  try {
    await track.applyConstraints({ advanced: [{ torch: !lit } as MediaTrackConstraintSet] });
  } catch {
    // A camera that refuses the switch simply keeps its torch as it was.
  }
}
