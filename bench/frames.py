#!/usr/bin/env python3
"""Frame-time benchmark: the game in a window on two cores, beside a bare SDL program.

Runs each scene in a real window under Xvfb (OpenGL on llvmpipe), pinned to cores 0 and 1 with
LP_NUM_THREADS=2, reads the game's --stats figures, and runs bare_fill with the same pixels per
frame. Prints one Markdown table row per scene, each figure the median of the repeats.

Both programs run with vsync off (SDL_RENDER_VSYNC=0): with it on, a frame's work would include the
wait for the display's next refresh, and every frame would look like 16 ms. The game's own limiter
still paces the frames at 60 a second. --vsync keeps the wait in, as a player's window has it.

  bench/frames.py [--build DIR] [--seconds S] [--repeat N] [--size WxH] [--vsync] [SCENE ...]

A SCENE is a scene name ("title", "showcase", "assemble", "e_city" ...), opened with --scene, or
FROM>TO: open FROM and report the load of TO that the game's own flow asks for ("logo>title").
Without scenes: title, showcase and logo>title.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


VSYNC = "0"


def run_pinned(cmd, env_extra=None):
    env = dict(os.environ, LP_NUM_THREADS="2", GALLIUM_DRIVER="llvmpipe", SDL_AUDIODRIVER="dummy", SDL_RENDER_VSYNC=VSYNC)
    env.update(env_extra or {})
    full = ["taskset", "-c", "0,1", "xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"] + cmd
    return subprocess.run(full, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def assets_dir(build):
    """A build made with WR_PREBUILT_ASSETS has no Resources of its own: use the main build's."""
    return build if os.path.isdir(os.path.join(build, "Resources")) else os.path.join(ROOT, "build")


def game_run(build, scene, seconds, size):
    with tempfile.TemporaryDirectory(prefix="wr-frames-") as tmp:
        out = os.path.join(tmp, "stats.json")
        cmd = [os.path.join(build, "wrenchroll"), "--scene", scene, "--seconds", str(seconds), "--size", size,
               "--stats", out, "--data-dir", os.path.join(tmp, "data"),
               "--resources", os.path.join(assets_dir(build), "Resources"),
               "--streaming", os.path.join(assets_dir(build), "StreamingAssets")]
        r = run_pinned(cmd)
        if not os.path.exists(out):
            sys.exit("wrenchroll --scene %s wrote no statistics:\n%s" % (scene, r.stderr[-2000:]))
        with open(out) as f:
            return json.load(f)


def bare_run(build, pixels, frames, size):
    with tempfile.TemporaryDirectory(prefix="wr-bare-") as tmp:
        out = os.path.join(tmp, "bare.json")
        r = run_pinned([os.path.join(build, "bench", "bare_fill"), "--pixels", str(int(pixels)), "--frames", str(frames),
                        "--size", size, "--stats", out])
        if not os.path.exists(out):
            sys.exit("bare_fill failed:\n" + r.stderr[-2000:])
        with open(out) as f:
            return json.load(f)


def med(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def load_of(stats, scene):
    loads = [l for l in stats["loads"] if l["scene"] == scene]
    return loads[-1] if loads else None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build-rel"), help="a Release build directory")
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--repeat", type=int, default=3)
    ap.add_argument("--size", default="1024x768")
    ap.add_argument("--vsync", action="store_true", help="wait for the display each frame, as the game does")
    ap.add_argument("scenes", nargs="*", default=["title", "showcase", "logo>title"])
    a = ap.parse_args()
    global VSYNC
    VSYNC = "1" if a.vsync else "0"

    print("| scene | work p50 / p90 / p99 / max (ms) | frames over 16.7 ms | CPU per frame p50 / p99 (ms) | draw calls | pixels per frame "
          "(× screen) | allocations per steady frame: mean / max | peak memory (MB) | load: total / longest frame / frames | "
          "the load's own work: total / longest frame (ms) | "
          "bare SDL, same fill: work p50 / p99 (CPU p50) (ms), memory (MB) |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    for item in a.scenes:
        start, _, loaded = item.partition(">")
        loaded = loaded or start
        runs = [game_run(a.build, start, a.seconds, a.size) for _ in range(a.repeat)]
        w = {k: med([r["work_ms"][k] for r in runs]) for k in ("p50", "p90", "p99", "max", "over_16_7ms")}
        cpu = "%.1f / %.1f" % (med([r["cpu_ms"]["p50"] for r in runs]), med([r["cpu_ms"]["p99"] for r in runs]))
        pixels = med([r["pixels_per_frame"] for r in runs])
        screen = runs[0]["screen_pixels"]
        allocs = med([r.get("allocations_per_frame", {}).get("mean") for r in runs])
        allocs_max = med([r.get("allocations_per_frame", {}).get("max") for r in runs])
        rss = med([r["peak_rss_mb"] for r in runs])
        loads = [load_of(r, loaded) for r in runs]
        loads = [l for l in loads if l]
        if loads:
            load = "%.1f / %.1f / %d" % (med([l["total_ms"] for l in loads]), med([l["longest_frame_ms"] for l in loads]),
                                         med([l["frames"] for l in loads]))
            own = "%.1f / %.1f" % (med([l["load_total_ms"] for l in loads]), med([l["load_longest_frame_ms"] for l in loads]))
        else:
            load = "no load of %s" % loaded
            own = "-"
        bares = [bare_run(a.build, pixels, int(a.seconds * 60), a.size) for _ in range(a.repeat)]
        bare = "%.1f / %.1f (CPU %.1f), %.0f" % (
            med([b["work_ms"]["p50"] for b in bares]), med([b["work_ms"]["p99"] for b in bares]),
            med([b["cpu_ms"]["p50"] for b in bares]), med([b["peak_rss_mb"] for b in bares]))
        print("| %s | %.1f / %.1f / %.1f / %.1f | %.0f %% | %s | %d | %.2f M (%.2f) | %s | %.0f | %s | %s | %s |" % (
            item, w["p50"], w["p90"], w["p99"], w["max"], 100 * w["over_16_7ms"], cpu,
            med([r["draw_calls_per_frame"] for r in runs]), pixels / 1e6, pixels / screen,
            "%.2f / %d" % (allocs, allocs_max) if allocs is not None else "-", rss, load, own, bare), flush=True)


if __name__ == "__main__":
    main()
