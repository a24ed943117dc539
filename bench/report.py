#!/usr/bin/env python3
"""Runs every benchmark of bench/ in one go and prints each figure against its goal, side by side:

    python3 bench/report.py build/release [--window-runs N] [--web-runs N]

The micro-benchmarks (bench_*) print their own tables first; the last table is the summary. A
figure whose benchmark could not run (no virtual display for the window's, no browser build for
the page's) says so instead."""
import argparse
import json
import re
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

source = Path(__file__).resolve().parent.parent


def run(command, **kwargs):
    print("$", " ".join(str(c) for c in command), flush=True)
    done = subprocess.run(command, text=True, capture_output=True, **kwargs)
    sys.stdout.write(done.stdout)
    sys.stderr.write(done.stderr)
    return done


def google_benchmark(binary, pattern):
    """Time per iteration (ns) of each benchmark matching `pattern`, by name."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out_file:
        done = run([binary, f"--benchmark_filter={pattern}", f"--benchmark_out={out_file.name}",
                    "--benchmark_out_format=json"])
        if done.returncode != 0:
            return {}
        document = json.load(open(out_file.name))
    out = {}
    for b in document["benchmarks"]:
        if b.get("run_type") == "iteration":
            scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
            out[b["name"]] = b["real_time"] * scale
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", type=Path)
    parser.add_argument("--window-runs", type=int, default=10)
    parser.add_argument("--web-runs", type=int, default=5)
    args = parser.parse_args()
    bench = args.build / "bench"
    game = args.build / "idle-channel"
    rows = []  # (figure, measured, goal, met)

    def row(figure, measured, goal, met):
        rows.append((figure, measured, goal, "—" if met is None else ("yes" if met else "NO")))

    # Everything the micro-benchmarks print, as they print it (bench_engine's figures below).
    for b in sorted(bench.glob("bench_*")):
        if b.name != "bench_engine":
            run([b])

    engine = google_benchmark(bench / "bench_engine", ".")
    if engine:
        dispatch = engine["BM_FrameDispatch"] / engine["BM_RawUpdateLoop"]
        row("dispatch of 10 000 updates vs a raw loop", f"{dispatch:.2f}x", "<= 1.5x", dispatch <= 1.5)
        virtual = engine["BM_FrameDispatch"] / engine["BM_RawVirtualCallLoop"]
        row("dispatch vs a raw loop of virtual calls", f"{virtual:.2f}x", "", None)
        small, large = engine["BM_WorldTeardown/10000"], engine["BM_WorldTeardown/40000"]
        row("world teardown, 10 000 objects", f"{small / 1e6:.1f} ms", "", None)
        row("world teardown, 40 000 objects", f"{large / 1e6:.1f} ms", "", None)
        growth = (large / 40000) / (small / 10000)
        row("teardown time per object, 40 000 vs 10 000", f"{growth:.2f}x", "<= 1.5x (linear)", growth <= 1.5)

    headless = run(["bash", source / "bench/headless.sh", game])
    speed = re.search(r"([0-9]+)x real time", headless.stdout)
    if speed:
        row("headless hour, stores on, 1/60 s step", f"{speed.group(1)}x real time", ">= 15000x", int(speed.group(1)) >= 15000)
    else:
        row("headless hour, stores on, 1/60 s step", "failed", ">= 15000x", False)
    syncs = re.search(r"([0-9]+) disk syncs on the frame thread", headless.stdout)
    if syncs:
        row("disk syncs on the frame thread during the hour", syncs.group(1), "0", syncs.group(1) == "0")

    # Process start: an empty headless run, start to exit, best of five (loading and checking
    # the content, opening the stores).
    starts = []
    for _ in range(5):
        folder = subprocess.run(["mktemp", "-d"], text=True, capture_output=True).stdout.strip()
        begin = time.perf_counter()
        subprocess.run([game, "--headless", "--seconds", "0", "--content", source / "content", "--save-dir", folder,
                        "--quiet"], capture_output=True)
        starts.append((time.perf_counter() - begin) * 1000)
        subprocess.run(["rm", "-rf", folder])
    row("headless start to exit, no play (best of 5)", f"{min(starts):.0f} ms", "", None)

    window = run(["bash", source / "bench/window.sh", game, str(args.window_runs)])
    launch = re.search(r"first drawn frame, median\s+([0-9.]+) ms\s+\(runs: ([0-9. ]+)\)", window.stdout)
    if launch:
        runs = [float(v) for v in launch.group(2).split()]
        row("launch to first drawn frame, median", f"{statistics.median(runs):.0f} ms", "", None)
        row(f"launch to first drawn frame, worst of {len(runs)}", f"{max(runs):.0f} ms", "<= 150 ms", max(runs) <= 150)
        for label in ("room open, no input", "upgrade panel open"):
            found = re.search(re.escape(label) + r"\s+([0-9.]+) %", window.stdout)
            if found:
                row(f"window CPU, {label}", f"{found.group(1)} % of a core", "", None)
    else:
        row("launch to first drawn frame", "not measured (no virtual display?)", "<= 150 ms", False)

    # The browser build's figures (bench/web.mjs), when `make web` has built the page and
    # `make web-test` has installed the browser driver.
    if (source / "build/web/idle-channel.wasm").exists() and (source / "tests/web/node_modules/playwright-core").exists():
        web = run(["node", source / "bench/web.mjs", str(args.web_runs)])
        size = re.search(r"transfer size compressed ([0-9.]+) MB", web.stdout)
        first = re.search(r"first drawn frame, median ([0-9.]+) ms \(runs: ([0-9 ]+)\)", web.stdout)
        frames = re.search(r"frame work median ([0-9.]+) ms, worst after the first second ([0-9.]+) ms", web.stdout)
        if first:
            worst = max(float(v) for v in first.group(2).split())
            row("web: page load to first drawn frame, median", f"{float(first.group(1)):.0f} ms", "", None)
            row(f"web: page load to first drawn frame, worst of {args.web_runs}", f"{worst:.0f} ms", "<= 2000 ms",
                worst <= 2000)
        else:
            row("web: page load to first drawn frame", "failed", "<= 2000 ms", False)
        if size:
            row("web: transfer size, gzip -9", f"{float(size.group(1)):.2f} MB", "<= 8 MB", float(size.group(1)) <= 8)
        if frames:
            work, worst = float(frames.group(1)), float(frames.group(2))
            row("web: frame work at 60 Hz, median", f"{work:.2f} ms", "<= 2 ms", work <= 2)
            row("web: frame work, worst after the first second", f"{worst:.2f} ms", "<= 16 ms", worst <= 16)
        else:
            row("web: frame work at 60 Hz", "failed", "<= 2 ms, none over 16 ms", False)
    else:
        row("web figures", "not measured (make web-test builds the page)", "", None)

    print()
    widths = [max(len(r[i]) for r in rows + [("figure", "measured", "goal", "met?")]) for i in range(4)]
    for r in [("figure", "measured", "goal", "met?")] + rows:
        print("  ".join(cell.ljust(w) for cell, w in zip(r, widths)).rstrip())
    return 0


if __name__ == "__main__":
    sys.exit(main())
