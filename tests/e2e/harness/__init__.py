# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The end-to-end harness: processes, the desktop, one run of the program, the screen reader,
and the steps an organiser takes."""
