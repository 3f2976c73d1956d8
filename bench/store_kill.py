#!/usr/bin/env python3
"""The preference store under SIGKILL.

The game plays whole --autoplay rounds headless on one data folder and is killed with SIGKILL at a
random moment, again and again, each run with its own seed (so its own vehicles). After every kill
the store file must pass SQLite's integrity check, no damaged file may have been set aside, and
every vehicle that was ever marked as built must still be marked: those the store held before,
and those whose round line the killed run printed (a round line comes after the workshop marked
its vehicle).

The moments are spread evenly over one and a half rounds, measured by a first run that plays one
whole round, so kills land in the title, the row, the workshop (where the pillars write the mark
every frame), the level and the loading screens.

  bench/store_kill.py [--game build/wrenchroll] [--kills 1000] [--seed 1] [--keep DIR]
                      [--resources DIR --streaming DIR]

CTest runs it with 15 kills (store_kill_reduced).

Exit 1 at the first failure, with what failed; the figures otherwise.
"""
import argparse
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROUND = re.compile(r"^\[autoplay\] round \d+ vehicle (\d+) ", re.M)


def game_cmd(a, data, seed, extra=()):
    build = os.path.dirname(os.path.abspath(a.game))
    return [a.game, "--headless", "--offline", "--autoplay", "--seed", str(seed), "--data-dir", data,
            "--resources", a.resources or os.path.join(build, "Resources"),
            "--streaming", a.streaming or os.path.join(build, "StreamingAssets"), *extra]


def built_vehicles(data):
    """The vehicles marked as built, read through a connection that cannot write; raises on damage."""
    path = os.path.join(data, "prefs.sqlite")
    if not os.path.exists(path):
        return set()
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    try:
        verdict = db.execute("PRAGMA integrity_check").fetchall()
        if verdict != [("ok",)]:
            raise RuntimeError("integrity check: %s" % verdict)
        rows = db.execute("SELECT key FROM prefs WHERE key LIKE 'LevelPassed%' AND ival = 1").fetchall()
        return {int(k[len("LevelPassed"):]) for (k,) in rows}
    finally:
        db.close()


def set_aside(data):
    return sorted(f for f in os.listdir(data) if ".corrupt-" in f)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "wrenchroll"))
    ap.add_argument("--kills", type=int, default=1000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--keep", help="use this data folder and keep it")
    ap.add_argument("--resources", help="the built Resources folder (default: beside the game)")
    ap.add_argument("--streaming", help="the built StreamingAssets folder (default: beside the game)")
    a = ap.parse_args()
    rng = random.Random(a.seed)

    with tempfile.TemporaryDirectory(prefix="wr-kill-") as tmp:
        # One whole round, to know how long a round takes on this machine.
        t0 = time.monotonic()
        r = subprocess.run(game_cmd(a, os.path.join(tmp, "calibrate"), a.seed, ["--autoplay-rounds", "1"]),
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        round_sec = time.monotonic() - t0
        if r.returncode != 0 or not ROUND.search(r.stdout):
            sys.exit("the calibration round failed:\n" + r.stdout[-2000:])

        data = a.keep or os.path.join(tmp, "data")
        os.makedirs(data, exist_ok=True)
        built = built_vehicles(data)
        rounds = kills_in_round = 0
        out_path = os.path.join(tmp, "out.txt")
        t_start = time.monotonic()
        for i in range(a.kills):
            delay = rng.uniform(0.02, 1.5 * round_sec)
            with open(out_path, "w") as out:
                p = subprocess.Popen(game_cmd(a, data, a.seed * 100003 + i), stdout=out, stderr=subprocess.STDOUT)
                try:
                    p.wait(timeout=delay)
                    sys.exit("run %d ended by itself (exit %s) before its kill" % (i + 1, p.returncode))
                except subprocess.TimeoutExpired:
                    pass
                p.send_signal(signal.SIGKILL)
                p.wait()
            with open(out_path) as f:
                printed = {int(v) for v in ROUND.findall(f.read())}
            rounds += len(printed)
            kills_in_round += 0 if printed else 1
            try:
                now = built_vehicles(data)
            except (RuntimeError, sqlite3.Error) as e:
                sys.exit("kill %d at %.2f s: the store is damaged: %s" % (i + 1, delay, e))
            if set_aside(data):
                sys.exit("kill %d at %.2f s: the game set a damaged store aside: %s" % (i + 1, delay, set_aside(data)))
            lost = (built | printed) - now
            if lost:
                sys.exit("kill %d at %.2f s: vehicles marked as built are gone: %s" % (i + 1, delay, sorted(lost)))
            built = now
            if (i + 1) % 50 == 0:
                print("%d kills, %d vehicles built, %.0f s" % (i + 1, len(built), time.monotonic() - t_start), flush=True)

        print("store_kill: %d SIGKILLs over %.0f s (a round takes %.2f s here; kills spread over 0 to %.2f s of a run)"
              % (a.kills, time.monotonic() - t_start, round_sec, 1.5 * round_sec))
        print("integrity check passed after every kill; no store set aside; no built vehicle lost")
        print("rounds finished before their kill: %d; kills before the first round ended: %d; vehicles built: %d of 18"
              % (rounds, kills_in_round, len(built)))
        if a.keep:
            shutil.copy(out_path, os.path.join(a.keep, "last-run.txt"))


if __name__ == "__main__":
    main()
