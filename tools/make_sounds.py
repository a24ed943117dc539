#!/usr/bin/env python3
"""Synthesises the game's sounds into content/audio as 16-bit mono WAV files.

Every sound is made here from sine, square and noise generators: nothing is recorded or
downloaded. The output is deterministic (fixed seeds), so running the tool again reproduces the
committed files byte for byte; `--check` says whether they are up to date.

    python3 tools/make_sounds.py            # writes content/audio/*.wav
    python3 tools/make_sounds.py --check    # exit 1 when a committed file differs

Clips are named as the game's AudioSource.clip names them: the file name without ".wav".
Names starting with "music" are music (the desktop front end streams them as the music track).
"""

import argparse
import io
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2 * math.pi


def note(name):
    """'A4' -> 440 Hz; sharps as 'C#5'."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1, "A": 0,
             "A#": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[pitch] + 12 * (octave - 4)) / 12)


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def envelope(i, n, attack, release):
    """Linear attack, exponential-ish release to zero at the end: no clicks at either edge."""
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    left = (n - i) / RATE
    r = min(1.0, left / release) if release > 0 else 1.0
    return a * r * r


def mix_into(buffer, samples, start_seconds, gain=1.0):
    start = int(round(start_seconds * RATE))
    for i, s in enumerate(samples):
        j = (start + i) % len(buffer)  # wraps: loops stay seamless
        buffer[j] += s * gain


def tone(freq, seconds, shape="sine", attack=0.005, release=0.05, decay=0.0, bend=0.0, vibrato=0.0):
    """One note. `decay` is an exponential fall per second; `bend` glides the pitch (ratio per second)."""
    n = int(round(seconds * RATE))
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq * (1 + bend * t) * (1 + vibrato * math.sin(TAU * 6 * t))
        phase += f / RATE
        p = phase % 1.0
        if shape == "sine":
            v = math.sin(TAU * p)
        elif shape == "square":
            v = 1.0 if p < 0.5 else -1.0
            v *= 0.5
        elif shape == "triangle":
            v = 4 * abs(p - 0.5) - 1
        elif shape == "saw":
            v = 2 * p - 1
        else:
            raise ValueError(shape)
        v *= envelope(i, n, attack, release) * math.exp(-decay * t)
        out.append(v)
    return out


def noise(seconds, rng, decay=30.0, attack=0.001, lowpass=0.5):
    n = int(round(seconds * RATE))
    out, last = [], 0.0
    for i in range(n):
        last = last + lowpass * (rng.uniform(-1, 1) - last)
        out.append(last * envelope(i, n, attack, 0.005) * math.exp(-decay * i / RATE))
    return out


def normalise(samples, peak=0.85):
    top = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / top for s in samples]


# --- the sounds ----------------------------------------------------------------------------------

def button_click():
    rng = random.Random(1)
    out = silence(0.06)
    mix_into(out, tone(1900, 0.035, "sine", attack=0.0005, release=0.02, decay=80), 0, 0.8)
    mix_into(out, noise(0.02, rng, decay=200, lowpass=0.7), 0, 0.5)
    return normalise(out, 0.7)


def earn_coin():
    out = silence(0.45)
    for start, pitch in ((0.0, "B5"), (0.07, "E6")):
        f = note(pitch)
        mix_into(out, tone(f, 0.38 - start, "square", attack=0.002, release=0.12, decay=7), start, 0.5)
        mix_into(out, tone(f * 2, 0.3 - start, "sine", attack=0.002, release=0.1, decay=10), start, 0.25)
    return normalise(out, 0.75)


def like_pop():
    rng = random.Random(2)
    out = silence(0.14)
    mix_into(out, tone(520, 0.11, "sine", attack=0.001, release=0.04, decay=18, bend=14), 0, 1.0)
    mix_into(out, noise(0.015, rng, decay=250, lowpass=0.9), 0, 0.35)
    return normalise(out, 0.8)


def pig_oink():
    """Two nasal grunts: a buzzing low saw whose pitch rises then falls, through a crude nose."""
    out = silence(0.62)
    for start, length, base in ((0.0, 0.22, 170.0), (0.3, 0.28, 150.0)):
        n = int(length * RATE)
        phase, grunt, lp = 0.0, [], 0.0
        for i in range(n):
            t = i / RATE
            shape = math.sin(math.pi * t / length)
            f = base * (1 + 0.55 * shape) + 12 * math.sin(TAU * 38 * t)
            phase += f / RATE
            v = 2 * (phase % 1.0) - 1
            # A resonance near 900 Hz gives the snout; the low pass takes the fizz off.
            v = v * 0.6 + 0.4 * math.sin(TAU * 900 * t) * (2 * (phase % 1.0) - 1)
            lp += 0.35 * (v - lp)
            grunt.append(lp * envelope(i, n, 0.02, 0.06))
        mix_into(out, grunt, start)
    return normalise(out, 0.8)


def subscriber_goal():
    """A short fanfare for a subscriber goal reached: a rising major arpeggio and a held chord."""
    out = silence(1.1)
    for k, pitch in enumerate(("C5", "E5", "G5")):
        mix_into(out, tone(note(pitch), 0.16, "square", attack=0.003, release=0.05, decay=4), k * 0.09, 0.32)
    for pitch in ("C5", "E5", "G5", "C6"):
        mix_into(out, tone(note(pitch), 0.8, "triangle", attack=0.01, release=0.4, decay=2.5, vibrato=0.003), 0.27, 0.3)
    mix_into(out, tone(note("C6") * 2, 0.5, "sine", attack=0.005, release=0.3, decay=6), 0.27, 0.12)
    return normalise(out, 0.75)


def music_main():
    """Eight seconds (four bars at 120 beats a minute) that loop without a seam: C, Am, F, G."""
    rng = random.Random(3)
    beat = 0.5
    length = 16 * beat
    out = [0.0] * int(round(length * RATE))
    chords = [("C3", ["C4", "E4", "G4", "C5"]), ("A2", ["A3", "C4", "E4", "A4"]),
              ("F2", ["F3", "A3", "C4", "F4"]), ("G2", ["G3", "B3", "D4", "G4"])]
    melody = ["E5", "G5", "E5", "D5", "C5", "E5", "A4", "C5", "A4", "C5", "F5", "E5", "D5", "B4", "D5", "G5"]
    for bar, (bass, arp) in enumerate(chords):
        t0 = bar * 4 * beat
        for b in range(4):
            mix_into(out, tone(note(bass), beat * 0.9, "triangle", attack=0.01, release=0.1, decay=1.5), t0 + b * beat, 0.5)
        for k in range(8):
            f = note(arp[k % 4 if k < 4 else 3 - k % 4])
            mix_into(out, tone(f, beat * 0.45, "square", attack=0.004, release=0.08, decay=6), t0 + k * beat / 2, 0.11)
        for k in range(4):
            f = note(melody[bar * 4 + k])
            mix_into(out, tone(f, beat * 0.8, "sine", attack=0.01, release=0.15, decay=2, vibrato=0.004),
                     t0 + k * beat, 0.28)
        for k in range(8):
            mix_into(out, noise(0.05, rng, decay=90, lowpass=0.95), t0 + k * beat / 2, 0.10 if k % 2 else 0.16)
    return normalise(out, 0.7)


SOUNDS = {
    "button_click": button_click,
    "earn_coin": earn_coin,
    "like_pop": like_pop,
    "pig_oink": pig_oink,
    "subscriber_goal": subscriber_goal,
    "music_main": music_main,
}


def wav_bytes(samples):
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32767))) for s in samples))
    return buffer.getvalue()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", nargs="?", default=os.path.normpath(os.path.join(here, "..", "content", "audio")))
    parser.add_argument("--check", action="store_true", help="compare with the files in OUT instead of writing")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    stale = []
    for name, make in SOUNDS.items():
        data = wav_bytes(make())
        path = os.path.join(args.out, name + ".wav")
        if args.check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append(name)
            except FileNotFoundError:
                stale.append(name)
            continue
        with open(path, "wb") as f:
            f.write(data)
        print(f"{path}: {len(data)} bytes")
    if stale:
        print("out of date:", ", ".join(stale), "(run tools/make_sounds.py)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
