# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The X server ends under the program, as at some logoffs: exit code 0, nothing printed. It
takes the desktop with it, so it runs after every other case of its process."""

import pytest

from harness import steps


@pytest.mark.ends_desktop
def test_server_gone_ended_with_error(desktop, exe):
    """Broke: the X server ending under the program made it print and exit with 1."""
    p = steps.start(desktop, exe)
    steps.at_pairing(p)
    [server] = [proc for proc in desktop.procs if proc.name == "Xvfb"]
    server.stop()
    p.expect_exit(0)
