#!/usr/bin/env python3
"""Tests of the score notation: `python3 -m unittest test_score` in this folder."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE / "lib"))
import score  # noqa: E402


def read_midi(data):
    """Tracks of (absolute tick, message bytes), with the end of track as b"\\xff\\x2f"."""
    assert data[:4] == b"MThd"
    count = int.from_bytes(data[10:12], "big")
    pos, tracks = 14, []
    for _ in range(count):
        assert data[pos:pos + 4] == b"MTrk"
        end = pos + 8 + int.from_bytes(data[pos + 4:pos + 8], "big")
        pos += 8
        tick, events = 0, []
        while pos < end:
            delta = 0
            while True:
                b = data[pos]
                pos += 1
                delta = (delta << 7) | (b & 0x7F)
                if not b & 0x80:
                    break
            tick += delta
            status = data[pos]
            if status == 0xFF:
                length = data[pos + 2]
                events.append((tick, data[pos:pos + 2]))
                pos += 3 + length
            else:
                size = 2 if status & 0xF0 == 0xC0 else 3
                events.append((tick, data[pos:pos + size]))
                pos += size
        tracks.append(events)
    return tracks


def note_ons(track):
    return [(tick, msg[1], msg[2]) for tick, msg in track if msg[0] & 0xF0 == 0x90]


def note_offs(track):
    return [(tick, msg[1]) for tick, msg in track if msg[0] & 0xF0 == 0x80]


class Timing(unittest.TestCase):
    SCORE = """
        tempo 120
        bars 1
        swing 0.25
        tail 1
        part lead marimba strum 25 legato 0.5   # a comment after C#4
          C#4:2 r:2 C4+E4+G4:4 A4:1*8
        drums brush
          kick X.x.o...
    """

    def test_notes_land_on_their_steps(self):
        midi, loop, total = score.build(self.SCORE)
        tempo, lead, drums = read_midi(midi)
        ons = note_ons(lead)
        # 120 a minute: a step is 120 ticks; 25 ms of strum is 24 ticks.
        self.assertEqual([(t, n) for t, n, _ in ons[:4]], [(0, 61), (480, 60), (504, 64), (528, 67)])
        # Swing delays every odd step by a quarter of a step (30 ticks).
        self.assertEqual([t for t, _, _ in ons[4:7]], [960, 1110, 1200])
        # Legato 0.5: the first note is held for half of its two steps.
        self.assertEqual(note_offs(lead)[0], (120, 61))
        kicks = note_ons(drums)
        self.assertEqual([t for t, _, _ in kicks], [0, 240, 480, 960, 1200, 1440])
        accent, hit, soft = (v for _, _, v in kicks[:3])
        self.assertGreater(accent, hit)
        self.assertGreater(hit, soft)

    def test_lengths_and_end_of_track(self):
        midi, loop, total = score.build(self.SCORE)
        self.assertEqual(loop, 2 * 44100)            # one bar of 4/4 at 120 is 2 s
        self.assertEqual(total, 3 * 44100)           # and one second of tail
        for track in read_midi(midi):
            self.assertEqual(track[-1], (4 * 480 + 960, b"\xff\x2f"))

    def test_the_same_score_gives_the_same_bytes(self):
        self.assertEqual(score.build(self.SCORE)[0], score.build(self.SCORE)[0])


class Refused(unittest.TestCase):
    CASES = [
        ("part short of the bars", "tempo 120\nbars 1\npart a flute\n C4:8", "part a: 8 steps, want 16"),
        ("part past the bars", "tempo 120\nbars 1\npart a flute\n C4:8*3", "part a: 24 steps, want 16"),
        ("bad note", "tempo 120\nbars 1\npart a flute\n H4:16", "bad note: H4"),
        ("note too high", "tempo 120\nbars 1\npart a flute\n C10:16", "note out of range"),
        ("unknown instrument", "tempo 120\nbars 1\npart a kazoo\n C4:16", "instrument"),
        ("unknown option", "tempo 120\nbars 1\npart a flute loud 3\n C4:16", "unknown option: loud"),
        ("notes before a part", "tempo 120\nbars 1\n C4:16", "notes before any part"),
        ("token without a length", "tempo 120\nbars 1\npart a flute\n C4", "without a length"),
        ("drum grid that does not divide", "tempo 120\nbars 1\ndrums brush\n kick x.x", "drum kick"),
        ("unknown drum", "tempo 120\nbars 1\ndrums brush\n gong x...", "unknown drum sound gong"),
        ("no tempo", "bars 1\npart a flute\n C4:16", "tempo and bars"),
        # 112 a minute: a quarter is 535714 us, and a bar is not a whole number of samples.
        ("loop off the sample grid", "tempo 112\nbars 1\npart a flute\n C4:16", "even whole number"),
    ]

    def test_cases(self):
        for name, text, message in self.CASES:
            with self.subTest(name), self.assertRaises(score.ScoreError) as caught:
                score.build(text)
            self.assertIn(message, str(caught.exception))

    def test_a_one_shot_may_miss_the_sample_grid(self):
        _, loop, total = score.build("tempo 112\nbars 1\ntail 0.5\npart a flute\n C4:16", loop=False)
        self.assertAlmostEqual(total - loop, 0.5 * 44100, delta=2)

    def test_command_line_names_the_file_and_fails(self):
        with tempfile.TemporaryDirectory() as tmp:
            src = pathlib.Path(tmp) / "bad.txt"
            src.write_text("tempo 120\nbars 1\npart a flute\n C4:8\n")
            out = pathlib.Path(tmp) / "o.mid"
            run = subprocess.run([sys.executable, str(HERE / "lib" / "score.py"), str(src), str(out)],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertIn("bad.txt", run.stderr)
            self.assertFalse(out.exists())


if __name__ == "__main__":
    unittest.main()
