// The detector the camera scanner asks: the platform's own where it reads
// every format a till meets, otherwise the bundled ZXing reader. Its
// WebAssembly file is served with the page (app/zxing_reader.wasm, copied
// there by the web build), so scanning works offline and nothing is fetched
// from the internet.
import {
  BarcodeDetector as BundledBarcodeDetector,
  prepareZXingModule,
} from "barcode-detector/ponyfill";

// Commercial codes first, then the Code 128 of the till's own labels.
export const SCANNER_FORMATS = [
  "ean_13",
  "ean_8",
  "upc_a",
  "upc_e",
  "code_128",
  "code_39",
  "code_93",
  "qr_code",
] as const;

export interface CodeDetector {
  detect(source: HTMLVideoElement): Promise<Array<{ rawValue: string }>>;
}

interface PlatformDetectorClass {
  new (options: { formats: string[] }): CodeDetector;
  getSupportedFormats(): Promise<string[]>;
}

let bundledReaderLocated = false;

// Once per page: the reader's module is kept for as long as its settings
// stay the same, so they are given only once.
function locateBundledReader(): void {
  if (bundledReaderLocated) return;
  bundledReaderLocated = true;
  prepareZXingModule({
    overrides: {
      locateFile: (path: string, prefix: string) =>
        path.endsWith(".wasm") ? new URL(`app/${path}`, document.baseURI).href : prefix + path,
    },
  });
}

async function platformReadsAll(platform: PlatformDetectorClass): Promise<boolean> {
  const supported = await platform.getSupportedFormats().catch(() => [] as string[]);
  return SCANNER_FORMATS.every((format) => supported.includes(format));
}

// Rejects when the platform refuses the detector.
export async function createBarcodeDetector(): Promise<CodeDetector> {
  const formats = [...SCANNER_FORMATS];
  const platform = (globalThis as { BarcodeDetector?: PlatformDetectorClass }).BarcodeDetector;
  if (platform && (await platformReadsAll(platform))) return new platform({ formats });
  locateBundledReader();
  return new BundledBarcodeDetector({ formats });
}
