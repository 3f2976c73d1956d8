#!/usr/bin/env python3
"""Checks the built sound clips: `check_clips.py AUDIOS_DIR`.

Every recipe must have produced its clip as mono Ogg Vorbis at 22050 Hz, of a sensible length,
loud enough to hear and below clipping; the looping clips must run from their last sample into
their first without a step. Exits 1 and names the clip when one fails.
"""
import pathlib
import struct
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
LOOPS = {"114_loop1", "114_loop2", "114_loop3", "114_loop4", "truck_loop"}
MUSIC = {"114_loop1", "114_loop2", "114_loop3", "114_loop4"}


def soxi(path, flag):
    return subprocess.run(["soxi", flag, str(path)], check=True, capture_output=True, text=True).stdout.strip()


def samples(path):
    raw = subprocess.run(["sox", str(path), "-t", "f32", "-"], check=True, capture_output=True).stdout
    return struct.unpack("<%df" % (len(raw) // 4), raw)


def seam_step(x):
    """How far the first sample is from where the end was heading, against the clip's own
    sample-to-sample curvature, as a share of what 1 in 1000 of its samples reaches."""
    d2 = sorted(abs(x[i] - 2 * x[i - 1] + x[i - 2]) for i in range(2, len(x)))
    typical = d2[int(len(d2) * 0.999)]
    at_seam = max(abs(x[0] - 2 * x[-1] + x[-2]), abs(x[1] - 2 * x[0] + x[-1]))
    return at_seam / max(typical, 1e-4)


def main():
    audios = pathlib.Path(sys.argv[1])
    clips = sorted(p.stem for group in ("brand", "music", "voices", "effects") for p in (HERE / group).glob("*.sh"))
    failures = []
    total = 0
    for clip in clips:
        path = audios / (clip + ".ogg")
        if not path.is_file():
            failures.append(f"{clip}: missing")
            continue
        total += path.stat().st_size
        problems = []
        if soxi(path, "-e") != "Vorbis":
            problems.append("not Vorbis")
        if soxi(path, "-c") != "1" or soxi(path, "-r") != "22050":
            problems.append("not mono 22050 Hz")
        x = samples(path)
        seconds = len(x) / 22050
        lo, hi = (20, 40) if clip in MUSIC else (0.05, 4)
        if not lo <= seconds <= hi:
            problems.append(f"{seconds:.2f} s long")
        peak = max(abs(v) for v in x)
        if not 0.25 <= peak <= 0.85:
            problems.append(f"peak {peak:.2f}")
        line = f"{clip:20s} {seconds:6.2f} s  peak {peak:.2f}  {path.stat().st_size:7d} B"
        if clip in LOOPS:
            step = seam_step(x)
            line += f"  seam {step:.2f}"
            # Good joins measure below 0.45; a loop cut in the middle of a note, about 1.
            if step > 0.75:
                problems.append(f"step where the end meets the start ({step:.2f})")
        print(line)
        failures += [f"{clip}: {p}" for p in problems]
    print(f"{len(clips)} clips, {total} bytes")
    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
