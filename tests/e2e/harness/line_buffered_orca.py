# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Runs Orca unchanged but for its debug log, which it opens line-buffered, so that each
utterance can be waited for as it is spoken (Orca 43 writes that log through a buffered file).

Speech stays on, as a user has it, but without a speech server (the speech-dispatcher client
module cannot be imported): Orca then logs each utterance instead of speaking it. With speech
off, Orca 48 and 51 log no notification or announcement, which they speak as messages.

    python3 line_buffered_orca.py ORCA --debug-file LOG [ORCA'S OPTIONS ...]"""

import builtins
import os
import runpy
import sys

sys.modules["speechd"] = None
orca = sys.argv.pop(1)
log = sys.argv[sys.argv.index("--debug-file") + 1]
real_open = builtins.open


def open_log(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode:
        return real_open(file, mode, buffering=1)
    return real_open(file, mode, *args, **kwargs)


builtins.open = open_log
sys.argv[0] = orca
# As when Orca is run itself: its own folder first, not this one, whose orca.py is the harness's.
sys.path[0] = os.path.dirname(orca)
runpy.run_path(orca, run_name="__main__")
