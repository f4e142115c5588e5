// The scanner's short tones: a high sine for a drink found, a low square for
// a code that names none. Where the platform has no audio, nothing sounds.
const VOLUME = 0.1;
const TONES = {
  success: { type: "sine", frequency: 880, seconds: 0.15 },
  failure: { type: "square", frequency: 440, seconds: 0.1 },
} as const;

// One audio context for the page: browsers cap how many may exist at once.
let audio: AudioContext | null = null;

export function playBeep(success: boolean): void {
  const tone = TONES[success ? "success" : "failure"];
  try {
    audio ??= new AudioContext();
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.type = tone.type;
    oscillator.frequency.value = tone.frequency;
    gain.gain.value = VOLUME;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start(audio.currentTime);
    oscillator.stop(audio.currentTime + tone.seconds);
  } catch {
    // No audio output: the status line says what happened.
  }
}
