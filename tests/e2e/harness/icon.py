# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The window icon built into the program, as task bars read it from _NET_WM_ICON: the sizes
the program carries, each pixel for pixel the PNG it was made from. Pixel for pixel, because
a build for a big-endian machine that swapped the bytes of the built-in RGBA would show the
right sizes with wrong colours. Qt hands the pixels on premultiplied by their alpha and back,
so a colour may be off by what that rounding loses where the pixel is partly transparent."""

import importlib.util
import os
import re

from harness.processes import check

ICON_SIZES = [16, 24, 32, 48, 64]
ICONS = os.path.join(os.path.dirname(__file__), "..", "..", "..", "app", "icons")


def _png_reader():
    # The build's own reader, so that the check and the build agree on what a PNG holds.
    path = os.path.join(ICONS, "..", "iconpixels.py")
    found = importlib.util.spec_from_file_location("iconpixels", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module.rgba


def expected_argb(size, rgba=None):
    """_NET_WM_ICON's CARDINALs (0xAARRGGBB) for the PNG of SIZE."""
    pixels = (rgba or _png_reader())(os.path.join(ICONS, f"tavorin-{size}.png"))
    return [a << 24 | r << 16 | g << 8 | b
            for r, g, b, a in zip(pixels[0::4], pixels[1::4], pixels[2::4], pixels[3::4])]


def same_pixel(want, got):
    alpha = want >> 24
    return got >> 24 == alpha and all(
        abs((want >> shift & 0xFF) - (got >> shift & 0xFF)) * alpha < 255 for shift in (0, 8, 16))


def expect_icon(desktop, window):
    out = desktop.x("xprop", "-id", str(window.id), "-notype", "-f", "_NET_WM_ICON", "32c",
                    "=$0+", "_NET_WM_ICON").strip()
    values = re.fullmatch(r"_NET_WM_ICON=(\d+(?:, \d+)*)", out)
    check(values, f"{window.title!r} has no _NET_WM_ICON: {out!r}")
    values = [int(v) for v in values.group(1).split(", ")]
    icons, k = {}, 0
    while k + 1 < len(values):
        width, height = values[k], values[k + 1]
        icons[(width, height)] = values[k + 2:k + 2 + width * height]
        k += 2 + width * height
    sizes = list(icons)
    check(sizes == [(s, s) for s in ICON_SIZES],
          f"{window.title!r} has icons of {sizes}, expected {ICON_SIZES} square")
    rgba = _png_reader()
    for size in ICON_SIZES:
        want, got = expected_argb(size, rgba), icons[(size, size)]
        wrong = [i for i, (w, g) in enumerate(zip(want, got)) if not same_pixel(w, g)]
        check(len(got) == len(want) and not wrong,
              f"{window.title!r}: {len(wrong)} pixels of the {size} px icon differ from "
              f"app/icons/tavorin-{size}.png, the first at {wrong[:1]}: "
              f"{[hex(got[i]) for i in wrong[:1]]}, expected {[hex(want[i]) for i in wrong[:1]]}")
