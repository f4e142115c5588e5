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

// One settings object for the page: the package keeps its loaded reader for
// as long as it is given the same settings.
const BUNDLED_READER_SETTINGS = {
  locateFile: (path: string, prefix: string) =>
    path.endsWith(".wasm") ? new URL(`app/${path}`, document.baseURI).href : prefix + path,
};

// Must come before the detector is made: making it starts loading the
// reader, with the package's default (the file fetched from the internet)
// where no settings were given.
function serveBundledReaderFromApp(): void {
  prepareZXingModule({ overrides: BUNDLED_READER_SETTINGS });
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
  serveBundledReaderFromApp();
  return new BundledBarcodeDetector({ formats });
}
