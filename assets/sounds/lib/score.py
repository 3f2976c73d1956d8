#!/usr/bin/env python3
"""Turns a score written as text into a standard MIDI file: `score.py [--once] SCORE.txt OUT.mid`.

Prints two numbers: the length of the score and of the whole file (score and the silent tail
after it, in which the last notes ring out), both in samples at 44100 Hz. A score is a loop
unless --once is given, and a loop must last an even whole number of samples, so that it can be
folded and halved to 22050 Hz without rounding.

A score is a list of lines; `#` at the start of a word starts a comment (C#4 is a note).

    tempo 120            quarter notes a minute
    bar 16               sixteenths in a bar (16 is 4/4, 12 is 3/4); default 16
    bars 8               the score's length; every part must fill it exactly
    swing 0.2            every second sixteenth comes this share of a sixteenth late
    tail 2.5             seconds of silence after the score; default 2.5
    part NAME INSTRUMENT [vol 0-127] [reverb 0-127] [legato SHARE] [strum MS] [vel 0-127]
      tokens...          the part's notes, on as many lines as wanted
    drums KIT [vol 0-127] [reverb 0-127]
      SOUND PATTERN...   one line per drum sound, a grid of sixteenths

Tokens are those of the old step sequencer: NOTE:STEPS (C5:2), a chord NOTE+NOTE:STEPS (strummed
upwards, STRUM ms from note to note), a rest r:STEPS, any of them with *K to repeat it K times.
A token ending in ! is accented, one ending in ? is played softly. In a drum grid X is an accent,
x a hit, o a soft hit and . a rest; a grid shorter than the score repeats.

Every note's loudness is shaded a little by where it falls in the bar and by a small random
amount drawn from a generator seeded by the part's name, so a score always gives the same file.
"""
import random
import re
import struct
import sys
import zlib

PPQ = 480
STEP = PPQ // 4
RATE = 44100

# General MIDI programs by the names the scores use.
PROGRAMS = {
    "celesta": 8, "glockenspiel": 9, "music_box": 10, "vibraphone": 11, "marimba": 12,
    "xylophone": 13, "tubular_bells": 14, "nylon_guitar": 24, "steel_guitar": 25,
    "acoustic_bass": 32, "fingered_bass": 33, "slap_bass": 36, "strings": 48,
    "pizzicato": 45, "harp": 46, "timpani": 47, "trumpet": 56, "trombone": 57, "tuba": 58,
    "muted_trumpet": 59, "french_horn": 60, "brass": 61, "oboe": 68, "bassoon": 70,
    "clarinet": 71, "piccolo": 72, "flute": 73, "recorder": 74, "pan_flute": 75,
    "whistle": 78, "ocarina": 79, "banjo": 105, "kalimba": 108, "steel_drums": 114,
}
KITS = {"standard": 0, "room": 8, "jazz": 32, "brush": 40, "orchestra": 48}
DRUMS = {
    "kick": 36, "kick2": 35, "rim": 37, "snare": 38, "clap": 39, "snare2": 40,
    "tom_lo": 45, "tom_mid": 47, "tom_hi": 50, "hat": 42, "pedal_hat": 44, "open_hat": 46,
    "crash": 49, "ride": 51, "ride_bell": 53, "tambourine": 54, "splash": 55, "cowbell": 56,
    "bongo_hi": 60, "bongo_lo": 61, "conga_mute": 62, "conga_hi": 63, "conga_lo": 64,
    "agogo_hi": 67, "agogo_lo": 68, "cabasa": 69, "shaker": 70, "whistle": 72, "guiro": 73,
    "claves": 75, "block_hi": 76, "block_lo": 77, "triangle_mute": 80, "triangle": 81,
}
GRID = {"X": 112, "x": 88, "o": 58}
NOTE_BASE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


class ScoreError(Exception):
    pass


def midi_note(name):
    """C4 is 60; C#4 and Db4 are 61."""
    try:
        pitch = NOTE_BASE[name[0]]
        rest = name[1:]
        if rest[:1] in ("#", "b"):
            pitch += 1 if rest[0] == "#" else -1
            rest = rest[1:]
        note = pitch + 12 * (int(rest) + 1)
    except (KeyError, ValueError, IndexError):
        raise ScoreError(f"bad note: {name}") from None
    if not 0 <= note <= 127:
        raise ScoreError(f"note out of range: {name}")
    return note


def options(words, allowed):
    """`vol 90 reverb 40` into a dict, refusing names not in `allowed`."""
    if len(words) % 2:
        raise ScoreError(f"option without a value: {' '.join(words)}")
    out = {}
    for key, value in zip(words[::2], words[1::2]):
        if key not in allowed:
            raise ScoreError(f"unknown option: {key}")
        out[key] = float(value)
    return out


class Part:
    def __init__(self, name, program, drums, opts):
        self.name = name
        self.program = program
        self.drums = drums
        self.vol = int(opts.get("vol", 100))
        self.reverb = int(opts.get("reverb", 40))
        self.legato = opts.get("legato", 0.92)
        self.strum_ms = opts.get("strum", 12)
        self.vel = int(opts.get("vel", 90))
        self.lines = []
        self.rng = random.Random(zlib.crc32(name.encode()))


def parse(text):
    score = {"tempo": None, "bar": 16, "bars": None, "swing": 0.0, "tail": 2.5}
    parts = []
    for number, raw in enumerate(text.splitlines(), 1):
        line = re.sub(r"(^|\s)#.*", "", raw).strip()
        if not line:
            continue
        words = line.split()
        try:
            if words[0] in ("tempo", "bar", "bars", "swing", "tail") and len(words) == 2:
                score[words[0]] = float(words[1])
            elif words[0] == "part":
                if len(words) < 3 or words[2] not in PROGRAMS:
                    raise ScoreError(f"part needs a name and an instrument of {sorted(PROGRAMS)}")
                parts.append(Part(words[1], PROGRAMS[words[2]], False,
                                  options(words[3:], {"vol", "reverb", "legato", "strum", "vel"})))
            elif words[0] == "drums":
                if len(words) < 2 or words[1] not in KITS:
                    raise ScoreError(f"drums need a kit of {sorted(KITS)}")
                parts.append(Part("drums", KITS[words[1]], True, options(words[2:], {"vol", "reverb"})))
            elif parts:
                parts[-1].lines.append(words)
            else:
                raise ScoreError(f"notes before any part: {words[0]}")
        except (ScoreError, ValueError) as e:
            raise ScoreError(f"line {number}: {e}") from None
    if not score["tempo"] or not score["bars"]:
        raise ScoreError("a score needs tempo and bars")
    if not parts:
        raise ScoreError("a score needs at least one part")
    return score, parts


def shade(part, step, vel):
    """Downbeats a little louder, off-beat sixteenths a little softer, and a small random spread."""
    if step % 4 == 0:
        vel += 6
    elif step % 2 == 1:
        vel -= 6
    vel += part.rng.randint(-5, 5)
    return max(1, min(127, vel))


def step_ticks(step, swing):
    return step * STEP + (round(swing * STEP) if step % 2 else 0)


def melodic_notes(part, score, total_steps):
    """(start tick, end tick, note, velocity) of every note of a melodic part."""
    notes, step = [], 0
    for words in part.lines:
        for tok in words:
            body, rep = tok, 1
            if "*" in tok:
                body, count = tok.rsplit("*", 1)
                rep = int(count)
            vel = part.vel
            if body.endswith("!"):
                body, vel = body[:-1], vel + 18
            elif body.endswith("?"):
                body, vel = body[:-1], vel - 25
            if ":" not in body:
                raise ScoreError(f"part {part.name}: token without a length: {tok}")
            pitch, steps = body.rsplit(":", 1)
            steps = int(steps)
            for _ in range(rep):
                if pitch != "r":
                    start = step_ticks(step, score["swing"])
                    end = step_ticks(step + steps, score["swing"])
                    held = start + max(1, round((end - start) * part.legato))
                    strum = round(part.strum_ms / 1000 * score["tempo"] / 60 * PPQ)
                    for i, name in enumerate(pitch.split("+")):
                        notes.append((start + i * strum, held, midi_note(name), shade(part, step, vel)))
                step += steps
    if step != total_steps:
        raise ScoreError(f"part {part.name}: {step} steps, want {total_steps}")
    return notes


def drum_notes(part, score, total_steps):
    notes = []
    for words in part.lines:
        sound, grid = words[0], "".join(words[1:])
        if sound not in DRUMS:
            raise ScoreError(f"unknown drum sound {sound}, one of {sorted(DRUMS)}")
        if not grid or total_steps % len(grid) or set(grid) - set(GRID) - {"."}:
            raise ScoreError(f"drum {sound}: a grid of X x o . whose length divides {total_steps}")
        for step in range(total_steps):
            c = grid[step % len(grid)]
            if c in GRID:
                start = step_ticks(step, score["swing"])
                notes.append((start, start + STEP // 2, DRUMS[sound], shade(part, step, GRID[c])))
    return notes


def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def track(events, end_tick):
    """events: (tick, order, bytes); note-offs sort before note-ons at the same tick."""
    data, now = b"", 0
    for tick, _, msg in sorted(events):
        data += varlen(tick - now) + msg
        now = tick
    data += varlen(end_tick - now) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data


def build(text, loop=True):
    score, parts = parse(text)
    tempo_us = round(60_000_000 / score["tempo"])
    total_steps = round(score["bars"] * score["bar"])
    if total_steps != score["bars"] * score["bar"]:
        raise ScoreError("bars must make a whole number of sixteenths")
    quarters = total_steps / 4
    loop_samples = quarters * tempo_us * RATE / 1_000_000
    if loop and (loop_samples != int(loop_samples) or int(loop_samples) % 2):
        raise ScoreError(f"tempo {score['tempo']:g} and {total_steps} steps give {loop_samples} samples; "
                         "the loop must be an even whole number of samples at 44100 Hz")
    loop_ticks = total_steps * STEP
    tail_ticks = round(score["tail"] * 1_000_000 / tempo_us * PPQ)
    end_tick = loop_ticks + tail_ticks

    tracks = [track([(0, 0, b"\xff\x51\x03" + tempo_us.to_bytes(3, "big"))], end_tick)]
    channels = iter([c for c in range(16) if c != 9])
    for part in parts:
        ch = 9 if part.drums else next(channels)
        notes = (drum_notes if part.drums else melodic_notes)(part, score, total_steps)
        events = [(0, 0, bytes([0xB0 | ch, 0, 0])),            # bank 0
                  (0, 0, bytes([0xC0 | ch, part.program])),
                  (0, 0, bytes([0xB0 | ch, 7, part.vol])),
                  (0, 0, bytes([0xB0 | ch, 10, 64])),           # centre: the clips are mono
                  (0, 0, bytes([0xB0 | ch, 91, part.reverb])),
                  (0, 0, bytes([0xB0 | ch, 93, 0]))]            # no chorus
        for start, end, note, vel in notes:
            events.append((start, 2, bytes([0x90 | ch, note, vel])))
            events.append((end, 1, bytes([0x80 | ch, note, 0])))
        tracks.append(track(events, end_tick))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), PPQ)
    total_samples = round(end_tick / PPQ * tempo_us * RATE / 1_000_000)
    return header + b"".join(tracks), round(loop_samples), total_samples


def main():
    args = sys.argv[1:]
    once = args[:1] == ["--once"]
    if once:
        args = args[1:]
    if len(args) != 2:
        print(__doc__.splitlines()[0], file=sys.stderr)
        return 2
    try:
        with open(args[0], encoding="utf-8") as f:
            midi, loop, total = build(f.read(), loop=not once)
    except ScoreError as e:
        print(f"score {args[0]}: {e}", file=sys.stderr)
        return 1
    with open(args[1], "wb") as f:
        f.write(midi)
    print(loop, total)
    return 0


if __name__ == "__main__":
    sys.exit(main())
