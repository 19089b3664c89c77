#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Start-up benchmark: Tavorin against two floors, on a private Xvfb without a window manager.

  bench/startup.py [--runs N] [--build DIR] [--program PATH] [--csv FILE]

Runs the program, floor (a) (one empty window) and floor (b) (the selection window alone, in
plain Qt) in turn, N times each, through startup_probe, and prints the medians of the time to
the first map of the window "Auswahl", the time to its first painted frame and the peak RSS,
and the pairwise ratios program/floor, each as median and interquartile range. The goal is
1.05 x floor (b); missing it is reported, not failed. Needs the dev build (cmake --build
--preset dev), Xvfb and dbus-daemon. The desktop is the end-to-end suite's (tests/e2e/harness),
without a window manager or an accessibility bus.
"""

import argparse
import os
import statistics
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "e2e"))

from harness.desktop import Desktop  # noqa: E402
from harness.processes import Failure  # noqa: E402

GOAL = 1.05


def probe(probe_path, program, env, log):
    result = subprocess.run([str(probe_path), "--timeout", "20", str(program)], env=env,
                            stdout=subprocess.PIPE, stderr=log, text=True, timeout=60)
    fields = dict(item.split("=", 1) for item in result.stdout.split() if "=" in item)
    if result.returncode != 0 or "map_ms" not in fields:
        sys.exit(f"startup: {program}: {result.stdout.strip() or 'no result'} (see {log.name})")
    return {"map": float(fields["map_ms"]), "paint": float(fields["paint_ms"]),
            "rss": int(fields["hwm_kb"]), "maxrss": int(fields["maxrss_kb"])}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--build", type=Path, default=ROOT / "build" / "dev")
    parser.add_argument("--program", type=Path)
    parser.add_argument("--csv", type=Path, help="also write every run to this file")
    args = parser.parse_args()
    if args.runs < 1:
        parser.error("--runs must be at least 1")

    bench = args.build / "bench"
    # What the programs print (Qt's warnings among it), kept for a look after a failed run.
    log_path = bench / "startup.log"
    targets = {
        "program": args.program or args.build / "app" / "tavorin",
        "floor a": bench / "floor_window",
        "floor b": bench / "floor_selection",
    }
    probe_path = bench / "startup_probe"
    for path in [probe_path, *targets.values()]:
        if not os.access(path, os.X_OK):
            sys.exit(f"startup: {path} is missing; build with: cmake --build --preset dev")
    # -br: a black root, so an unpainted window is told apart from a painted one. A session
    # bus of the desktop's own: without one, the first Qt program would start one that
    # outlives the benchmark.
    desktop = Desktop(window_manager=None)
    try:
        desktop.start(accessibility=False, keyboard=None, xvfb_args=["-br"])
        foreign = ("QT_", "WAYLAND_", "XDG_SESSION", "DESKTOP_SESSION", "LC_")
        env = {k: v for k, v in os.environ.items() if not k.startswith(foreign)}
        env.update(DISPLAY=desktop.display, DBUS_SESSION_BUS_ADDRESS=desktop.bus,
                   XDG_RUNTIME_DIR=desktop.env["XDG_RUNTIME_DIR"], LANG="de_DE.UTF-8")

        names = list(targets)
        runs = {name: [] for name in names}
        with open(log_path, "w") as log:
            for name in names:  # warm the page cache; not counted
                probe(probe_path, targets[name], env, log)
            for i in range(args.runs):
                # Alternate, and rotate who goes first, so drift hits all three alike.
                for name in names[i % 3:] + names[:i % 3]:
                    runs[name].append(probe(probe_path, targets[name], env, log))
    except Failure as error:
        sys.exit(f"startup: {error}")
    finally:
        problems = desktop.stop()
    if problems:
        sys.exit("startup: " + "; ".join(problems))

    report(targets, runs, args.runs)
    if args.csv:
        with open(args.csv, "w") as out:
            out.write("run,target,map_ms,paint_ms,hwm_kb,maxrss_kb\n")
            for name, samples in runs.items():
                for i, s in enumerate(samples):
                    out.write(f"{i + 1},{name},{s['map']},{s['paint']},{s['rss']},"
                              f"{s['maxrss']}\n")


def quartiles(values):
    """Median and interquartile range (the spread of the middle half)."""
    values = sorted(values)
    if len(values) < 2:
        return values[0], 0.0
    q1, q2, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return q2, q3 - q1


def report(targets, runs, n):
    def cell(values, scale=1.0, width=17):
        mid, iqr = quartiles([v / scale for v in values])
        return f"{mid:.2f} ± {iqr:.2f}".rjust(width)

    print(f"Start-up, {n} runs each, Xvfb without a window manager, median ± interquartile range:")
    print(f"  {'':8} {'map (ms)':>17} {'paint (ms)':>17} {'peak RSS (MiB)':>17}")
    for name, samples in runs.items():
        print(f"  {name:8} {cell(s['map'] for s in samples)} "
              f"{cell(s['paint'] for s in samples)} "
              f"{cell((s['rss'] for s in samples), 1024)}   {targets[name]}")
    print("Pairwise ratios program/floor, median ± interquartile range:")
    for floor in ("floor a", "floor b"):
        ratios = {key: quartiles([p[key] / f[key] for p, f in zip(runs["program"], runs[floor])])
                  for key in ("map", "paint", "rss")}
        print(f"  /{floor}: " + "  ".join(
            f"{label} {ratios[key][0]:.3f} ± {ratios[key][1]:.3f}"
            for key, label in (("map", "map"), ("paint", "paint"), ("rss", "peak RSS"))))
        if floor == "floor b":
            missed = [key for key in ("map", "rss") if ratios[key][0] > GOAL]
            verdict = "met" if not missed else "missed (" + ", ".join(missed) + ")"
            print(f"Goal: within {GOAL} x floor b for map and peak RSS: {verdict}")


if __name__ == "__main__":
    main()
