#!/usr/bin/env python3
"""Writes the game's short sounds as small WAV files (16-bit mono, 11025 Hz) next to this
script. The sounds are synthesised from sine, square and noise voices with short envelopes;
the noise is seeded, so running the script again writes the same bytes. ARENA_ASSETS chooses
another assets folder (the sounds go to its sounds/)."""

import math
import os
import random
import struct
import wave

RATE = 11025
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(os.environ["ARENA_ASSETS"], "sounds") if "ARENA_ASSETS" in os.environ else HERE


def envelope(i, n, attack=0.005, release=0.05):
    t, total = i / RATE, n / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (total - t) / release) if release > 0 else 1.0
    return max(0.0, min(a, r))


def tone(seconds, f0, f1=None, shape="sine", volume=0.5, decay=0.0, attack=0.005, release=0.05):
    """A tone gliding from f0 to f1 Hz, with an optional exponential decay (per second)."""
    f1 = f0 if f1 is None else f1
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        f = f0 + (f1 - f0) * i / max(1, n - 1)
        phase += 2 * math.pi * f / RATE
        s = math.sin(phase)
        if shape == "square":
            s = 1.0 if s >= 0 else -1.0
        elif shape == "triangle":
            s = 2 / math.pi * math.asin(math.sin(phase))
        out.append(s * volume * envelope(i, n, attack, release) * math.exp(-decay * i / RATE))
    return out


def noise(seconds, volume=0.5, decay=20.0, seed=1, smooth=0.0):
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out, last = [], 0.0
    for i in range(n):
        last = smooth * last + (1 - smooth) * rng.uniform(-1, 1)
        out.append(last * volume * math.exp(-decay * i / RATE) * envelope(i, n, 0.002, 0.02))
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def seq(*parts):
    return [s for p in parts for s in p]


def loop_tone(seconds, f, shape="sine", volume=0.3, wobble=0.0, wobble_hz=6.0):
    """A seamless loop: a whole number of cycles of the tone and of its tremolo (pick f so
    that RATE / f is whole)."""
    cycles = max(1, round(seconds * f))
    n = int(round(cycles * RATE / f))
    wob = max(1, round(wobble_hz * n / RATE)) if wobble else 0
    out = []
    for i in range(n):
        s = math.sin(2 * math.pi * cycles * i / n)
        if shape == "square":
            s = 1.0 if s >= 0 else -1.0
        amp = 1.0 - wobble * (0.5 + 0.5 * math.sin(2 * math.pi * wob * i / n)) if wob else 1.0
        out.append(s * volume * amp)
    return out


def melody(notes, beat, volume=0.25):
    """Notes as (frequency, beats); 0 is a rest."""
    out = []
    for f, beats in notes:
        length = beat * beats
        out += tone(length, f, shape="triangle", volume=volume, decay=3.0, release=0.03) if f else [0.0] * int(length * RATE)
    return out


C5, D5, E5, F5, G5, A5, B5, C6 = 523.25, 587.33, 659.25, 698.46, 783.99, 880.0, 987.77, 1046.5
C4, E4, G4, A4 = 261.63, 329.63, 392.0, 440.0

SOUNDS = {
    "btn": tone(0.06, 880, 990, volume=0.5, decay=30),
    "close_btn": tone(0.07, 660, 440, volume=0.5, decay=25),
    "toast": seq(tone(0.07, E5, volume=0.4), tone(0.1, A5, volume=0.4, decay=10)),
    "add_cash": seq(tone(0.06, B5, volume=0.4), tone(0.14, 1318.5, volume=0.4, decay=15)),
    "born_monster": mix(noise(0.3, 0.35, decay=12, seed=2, smooth=0.6), tone(0.3, 180, 720, volume=0.4, decay=4)),
    "monster_die": tone(0.4, 420, 90, shape="square", volume=0.2, decay=4),
    "flash_done": tone(0.2, 1250, volume=0.4, decay=14),
    "take_true": seq(tone(0.08, C5, volume=0.4), tone(0.08, E5, volume=0.4), tone(0.16, G5, volume=0.4, decay=8)),
    "take_false": tone(0.25, 150, 120, shape="square", volume=0.2, decay=3),
    "fight_1": noise(0.1, 0.6, decay=35, seed=11, smooth=0.2),
    "fight_2": noise(0.12, 0.6, decay=30, seed=12, smooth=0.5),
    "fight_3": mix(noise(0.1, 0.5, decay=40, seed=13, smooth=0.3), tone(0.1, 140, 80, volume=0.4, decay=25)),
    "win": seq(*(tone(0.12, f, volume=0.35, decay=4) for f in (C5, E5, G5)), tone(0.3, C6, volume=0.35, decay=5)),
    "lose": seq(tone(0.18, G4, volume=0.35, decay=3), tone(0.18, E4, volume=0.35, decay=3),
                tone(0.3, C4, volume=0.35, decay=4)),
    # The box leaving the hand: a short rising rush of air.
    "whoosh": mix(noise(0.2, 0.4, decay=9, seed=21, smooth=0.85), tone(0.2, 260, 820, volume=0.08, decay=8)),
    "line_shooting": loop_tone(0.5, 225, volume=0.2, wobble=0.3, wobble_hz=8),
    "line_shoot_on": loop_tone(0.5, 441, shape="square", volume=0.1, wobble=0.5, wobble_hz=12),
    "bgm": melody([(C5, 1), (E5, 1), (G5, 1), (E5, 1), (F5, 1), (A5, 1), (G5, 2),
                   (E5, 1), (D5, 1), (C5, 1), (D5, 1), (E5, 2), (C5, 2)], beat=0.25),
}


def write(name, samples):
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32767))) for s in samples)
    os.makedirs(OUT, exist_ok=True)
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


if __name__ == "__main__":
    for name, samples in SOUNDS.items():
        write(name, samples)
