# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The X server ends under the program, as at some logoffs: exit code 0, nothing printed. It
takes the desktop with it, so this file has its one case to itself."""

import sys

import desktop
import steps


def server_gone_at_pairing(d, exe):
    p = steps.start(d, exe)
    registration = steps.choose(p, "3 bis 4 Spieler")
    steps.fill(p, steps.name_fields(p, registration, 3), ["A", "B", "C"])
    steps.Pairing(p, steps.confirm(p, registration), 4).show_round(2)
    [server] = [proc for proc in d.procs if proc.name == "Xvfb"]
    server.stop()
    p.expect_exit(0)


CASES = [("server-gone-at-pairing", server_gone_at_pairing)]

if __name__ == "__main__":
    sys.exit(desktop.run(CASES))
