#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Memory check: one whole scripted tournament per group size under valgrind's memcheck.

  bench/memcheck.py [--build DIR] [--sizes N ...] [--logs DIR]

Builds tournament_run in the normal build (build/dev, RelWithDebInfo; configured with the dev
preset if it is not yet), runs it for 6 and 16 players on the offscreen platform under
memcheck with bench/valgrind.supp, and prints per run the invalid reads and writes, any other
memcheck errors, the leak summary, the heap totals, the exit code and the wall time. The goal
is no invalid read or write and no definite leak in our code; missing it, or a run that does
not end through the program halt with exit code 0, makes the script exit with 1. Needs
valgrind (scripts/deps --bench).
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SUPPRESSIONS = ROOT / "bench" / "valgrind.supp"
# Memcheck ends with this code when it found an error (a definite leak counts as one), which
# hides the program's own exit code.
ERROR_EXIT = 99

LINE = re.compile(r"^==\d+== ?(.*)$")
FRAME = re.compile(r"^\s+(?:at|by) 0x[0-9A-Fa-f]+: (.*) \(([^()]*)\)$")
COUNTED = re.compile(r"^(\d+) errors in context \d+ of \d+:$")
LOSS = re.compile(r"^([\d,]+)(?: \([\d,]+ direct, [\d,]+ indirect\))? bytes in ([\d,]+) blocks "
                  r"are (definitely|indirectly|possibly) lost in loss record")
SUMMARY = re.compile(r"^\s*(definitely lost|indirectly lost|possibly lost|still reachable|"
                     r"suppressed): ([\d,]+) bytes in ([\d,]+) blocks")
HEAP = re.compile(r"total heap usage: ([\d,]+) allocs, ([\d,]+) frees, ([\d,]+) bytes allocated")
ERRORS = re.compile(r"ERROR SUMMARY: ([\d,]+) errors from ([\d,]+) contexts")
USED = re.compile(r"used_suppression:\s+(\d+) (\S+) (\S+?):\d+")


def number(text):
    return int(text.replace(",", ""))


def ours(location):
    """Whether a frame's source file is in our tree (the build tree's generated code counts)."""
    path = location.rsplit(":", 1)[0]
    return path.startswith(str(ROOT) + os.sep)


def origin(frames):
    """The frame that asked for the memory or did the access: the first past memcheck's own
    replacements of malloc, new and the string functions."""
    for function, location in frames:
        if "vgpreload_" not in location:
            return function, location
    return ("?", "?")


def blocks(log_lines):
    """The log's user-facing lines, split into blocks at blank lines."""
    block = []
    for raw in log_lines:
        m = LINE.match(raw)
        if not m:
            continue
        text = m.group(1)
        if text.strip():
            block.append(text)
        elif block:
            yield block
            block = []
    if block:
        yield block


def parse(log_text):
    result = {
        "invalid read": 0, "invalid write": 0, "other errors": 0, "other kinds": set(),
        "faults": [], "definite": [], "summary": {}, "heap": None, "errors": None,
        "used": {},
    }
    for m in USED.finditer(log_text):
        # Valgrind's own defaults for the system libraries apply too; they are named apart.
        name = m.group(2) if Path(m.group(3)) == SUPPRESSIONS else f"{m.group(2)} (valgrind)"
        result["used"][name] = result["used"].get(name, 0) + int(m.group(1))
    in_listing = False
    for block in blocks(log_text.splitlines()):
        head = block[0].strip()
        frames = [(f.group(1), f.group(2)) for f in map(FRAME.match, block) if f]
        counted = COUNTED.match(head)
        if counted and len(block) > 1:
            # "-s" lists every error context once more at the end, with its count.
            in_listing = True
            count = int(counted.group(1))
            kind = block[1].strip()
            if kind.startswith("Invalid read"):
                result["invalid read"] += count
            elif kind.startswith("Invalid write"):
                result["invalid write"] += count
            else:
                result["other errors"] += count
                result["other kinds"].add(kind)
            function, location = origin(frames)
            result["faults"].append((count, kind, function, location, ours(location)))
            continue
        loss = LOSS.match(head)
        if loss and not in_listing and loss.group(3) == "definitely":
            function, location = origin(frames)
            result["definite"].append((number(loss.group(1)), function, location,
                                       ours(location)))
        for line in block:
            s = SUMMARY.match(line)
            if s:
                result["summary"][s.group(1)] = (number(s.group(2)), number(s.group(3)))
            h = HEAP.search(line)
            if h:
                result["heap"] = tuple(number(g) for g in h.groups())
            e = ERRORS.search(line)
            if e:
                result["errors"] = (number(e.group(1)), number(e.group(2)))
    return result


def build(build_dir):
    steps = []
    if build_dir == ROOT / "build" / "dev" and not (build_dir / "CMakeCache.txt").exists():
        steps.append(["cmake", "--preset", "dev"])
    steps.append(["cmake", "--build", str(build_dir), "--target", "tournament_run"])
    for step in steps:
        done = subprocess.run(step, cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              text=True)
        if done.returncode != 0:
            sys.stdout.write(done.stdout)
            sys.exit(f"memcheck: {' '.join(step)} failed")


def environment(runtime):
    foreign = ("QT_", "WAYLAND_", "XDG_SESSION", "DESKTOP_SESSION", "LC_")
    env = {k: v for k, v in os.environ.items() if not k.startswith(foreign)}
    # Offscreen, and no session bus or display to reach: the same run on every machine.
    for name in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY"):
        env.pop(name, None)
    locales = subprocess.run(["locale", "-a"], stdout=subprocess.PIPE, text=True).stdout
    german = any(l.lower().replace("-", "") == "de_de.utf8" for l in locales.split())
    env.update(QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=str(runtime),
               LC_ALL="de_DE.UTF-8" if german else "C.UTF-8")
    return env


def run(program, n, logs, env):
    log = logs / f"memcheck-{n}.log"
    output = logs / f"memcheck-{n}.out"
    command = ["valgrind", "--tool=memcheck", "--leak-check=full",
               "--errors-for-leak-kinds=definite", f"--error-exitcode={ERROR_EXIT}",
               f"--suppressions={SUPPRESSIONS}", "--show-error-list=yes", "--num-callers=40",
               "--fullpath-after=", f"--log-file={log}", str(program), str(n)]
    start = time.monotonic()
    with open(output, "w") as out:
        code = subprocess.run(command, env=env, stdout=out, stderr=subprocess.STDOUT,
                              timeout=1800).returncode
    wall = time.monotonic() - start
    result = parse(log.read_text(errors="replace"))
    result.update(code=code, wall=wall, log=log, output=output)
    return result


def report(n, r):
    def leak(kind):
        size, count = r["summary"].get(kind, (0, 0))
        return f"{size:,} B in {count:,}"

    print(f"{n} players:")
    invalid = r["invalid read"] + r["invalid write"]
    print(f"  invalid reads/writes: {invalid} errors ({r['invalid read']} reads, "
          f"{r['invalid write']} writes); other memcheck errors: {r['other errors']}"
          + (f" ({'; '.join(sorted(r['other kinds']))})" if r["other kinds"] else ""))
    for count, kind, function, location, mine in r["faults"]:
        print(f"    {count} x {kind} at {function} ({location}){' OURS' if mine else ''}")
    print(f"  leaks: definite {leak('definitely lost')}, indirect {leak('indirectly lost')}, "
          f"possible {leak('possibly lost')}, still reachable {leak('still reachable')}; "
          f"suppressed {leak('suppressed')}")
    for size, function, location, mine in r["definite"]:
        print(f"    definite {size:,} B from {function} ({location})"
              f"{' OURS' if mine else ''}")
    if r["heap"]:
        allocs, frees, allocated = r["heap"]
        print(f"  heap: {allocs:,} allocs, {frees:,} frees, {allocated:,} bytes allocated")
    if r["errors"]:
        print(f"  memcheck error summary: {r['errors'][0]} errors from {r['errors'][1]} "
              "contexts (after suppressions)")
    used = ", ".join(f"{name} x{count}" for name, count in sorted(r["used"].items()))
    print(f"  suppressions used: {used or 'none'}")
    meaning = {0: "the program halt", ERROR_EXIT: "memcheck found errors"}.get(
        r["code"], "the driver failed a step, see " + str(r["output"]))
    print(f"  exit code {r['code']} ({meaning}); wall time {r['wall']:.1f} s")
    print(f"  log: {r['log']}")

    definite_ours = [d for d in r["definite"] if d[3]]
    met = invalid == 0 and not definite_ours
    print(f"  goal (no invalid read or write, no definite leak in our code): "
          f"{'met' if met else 'MISSED'}")
    return met and r["code"] == 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, default=ROOT / "build" / "dev")
    parser.add_argument("--sizes", type=int, nargs="+", default=[6, 16])
    parser.add_argument("--logs", type=Path, help="where the logs go (default: BUILD/bench)")
    args = parser.parse_args()
    if not shutil.which("valgrind"):
        sys.exit("memcheck: valgrind is not installed (scripts/deps --bench)")
    build_dir = args.build.resolve()
    build(build_dir)
    program = build_dir / "bench" / "tournament_run"
    logs = (args.logs or build_dir / "bench").resolve()
    logs.mkdir(parents=True, exist_ok=True)

    version = subprocess.run(["valgrind", "--version"], stdout=subprocess.PIPE,
                             text=True).stdout.strip()
    print(f"Memcheck ({version}), one whole tournament per run, offscreen, {program}")
    good = True
    with tempfile.TemporaryDirectory(prefix="tavorin-memcheck-") as scratch:
        runtime = Path(scratch) / "runtime"
        runtime.mkdir(mode=0o700)
        env = environment(runtime)
        for n in args.sizes:
            good = report(n, run(program, n, logs, env)) and good
    sys.exit(0 if good else 1)


if __name__ == "__main__":
    main()
