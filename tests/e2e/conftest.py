# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The desktop the end-to-end cases run on, one per pytest process (libatspi connects to one
accessibility bus per process), with the window manager as its parameter:

    /usr/bin/python3 -m pytest tests/e2e --program build/dev/app/tavorin [--wm kwin] [-k ...]

or with a Wayland compositor and its XWayland in place of Xvfb and the manager:
--compositor gnome-shell, mutter, kwin or sway (harness/compositor.py).

CTest runs the files in parts (--part K/N: every N-th case from the K-th), each part a process
of its own with a desktop of its own, in parallel. A manager that is not installed skips every
case, and the process then ends with 77, which CTest reports as skipped; so does a compositor
that is not installed."""

import os
import signal
import time
import warnings

import pytest

from harness import compositor as compositors
from harness import desktop as desktops

SKIPPED = 77
# A process stops starting cases after this many seconds, so that it cleans up before CTest's
# TIMEOUT would kill it outright (which leaves zombies where nothing reaps orphans).
TIME_BUDGET = int(os.environ.get("TAVORIN_E2E_BUDGET", "90"))


def pytest_addoption(parser):
    parser.addoption("--program", default=os.environ.get("TAVORIN_PROGRAM"),
                     help="the tavorin executable to test")
    parser.addoption("--wm", default="openbox", choices=sorted(desktops.WINDOW_MANAGERS),
                     help="the window manager of the desktop")
    parser.addoption("--compositor", choices=sorted(compositors.BINARIES),
                     help="a Wayland compositor with XWayland in place of Xvfb and --wm")
    parser.addoption("--nested", action="store_true",
                     help="with --compositor sway: sway on an X server of its own, which gives "
                          "its seat a touch device")
    parser.addoption("--part", help="K/N: only every N-th case, from the K-th")


def pytest_configure(config):
    config.wm_missing = False
    config.started = time.monotonic()

    # Ended from outside (CTest, a signal): the desktop is cleaned up all the same.
    def on_signal(sig, _frame):
        pytest.exit(f"ended by signal {sig}", returncode=128 + sig)
    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGHUP, on_signal)


def pytest_collection_modifyitems(config, items):
    # Whatever takes the desktop down goes last, so that a run of several files holds.
    items.sort(key=lambda item: item.get_closest_marker("ends_desktop") is not None)
    part = config.getoption("part")
    if part:
        k, n = map(int, part.split("/"))
        chosen = items[k - 1::n]
        config.hook.pytest_deselected(items=[i for i in items if i not in chosen])
        items[:] = chosen


def pytest_generate_tests(metafunc):
    # The window manager shows in each case's name: test_tournament[kwin].
    if "desktop" in metafunc.fixturenames:
        metafunc.parametrize("desktop", [metafunc.config.getoption("compositor")
                                         or metafunc.config.getoption("wm")], indirect=True,
                             scope="session")


@pytest.fixture(scope="session")
def exe(request):
    path = request.config.getoption("program")
    if not path or not os.access(path, os.X_OK):
        pytest.fail(f"no program at {path!r}: give --program PATH")
    return os.path.abspath(path)


@pytest.fixture(scope="session")
def desktop(request):
    wm = request.param
    if request.config.getoption("compositor"):
        if not compositors.installed(wm):
            request.config.wm_missing = True
            pytest.skip(f"{compositors.BINARIES[wm]} or Xwayland is not installed")
        try:
            yield from _run(compositors.WaylandDesktop(wm, request.config.getoption("nested")),
                            request.config)
        except compositors.NoFreeDisplay as error:
            request.config.wm_missing = True
            pytest.skip(str(error))
        return
    binary = desktops.WINDOW_MANAGERS[wm][0]
    if not desktops.window_manager_installed(wm):
        request.config.wm_missing = True
        pytest.skip(f"{binary} is not installed (scripts/deps --test installs it)")
    if not desktops.manages_x11(wm):
        request.config.wm_missing = True
        pytest.skip(f"this {binary} manages no X11 screen (mutter 50 on is Wayland only)")
    yield from _run(desktops.Desktop(wm), request.config)


def _run(d, config):
    try:
        d.start()
        # The part's budget is for its cases: the desktop's start-up has deadlines of its own,
        # and GNOME Shell 43 alone may take a minute of a loaded machine to start XWayland.
        config.started = time.monotonic()
        yield d
    finally:
        problems = d.stop()
        if problems:
            pytest.fail("the desktop left problems:\n  " + "\n  ".join(problems))


@pytest.fixture(autouse=True)
def _one_case_one_run(request):
    """Every case starts with no program running and leaves none behind."""
    if time.monotonic() - request.config.started > TIME_BUDGET:
        pytest.fail(f"not run: the process ran over its {TIME_BUDGET} s")
    yield
    if "desktop" in request.fixturenames:
        desktop = request.getfixturevalue("desktop")
        desktop.end_programs()
        why = desktop.restart_window_manager()
        if why:
            # A warning, so that the summary of a run that passed tells it too.
            warnings.warn(f"started the window manager again after this case: {why}")


def pytest_sessionfinish(session, exitstatus):
    if session.config.wm_missing and exitstatus == 0:
        session.exitstatus = SKIPPED
