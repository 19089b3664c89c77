#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Build tool: the raw pixels of a window icon, from its PNG.

RGBA, 8 bits each, row by row, in that byte order on every machine. The program reads them
where they lie in its resources, with no image reader at start-up; made at build time, so
that the tree stores the picture once, as PNG. Python, because it runs on the machine that
builds, also when the program is for another (a cross build), and every Debian build has it,
zlib included (ninja-build needs it). It reads what scripts/icons writes and says so when a
PNG is of another kind: 8 bits a channel, grey or RGB, with or without alpha, not interlaced.
    iconpixels.py IN.png OUT.rgba
"""

import struct
import sys
import zlib


def fail(message):
    sys.exit(f"iconpixels: {message}")


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def rgba(path):
    with open(path, "rb") as png:
        data = png.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path} is no PNG")
    header, compressed, at = None, bytearray(), 8
    while at + 8 <= len(data):
        length, name = struct.unpack(">I4s", data[at:at + 8])
        chunk = data[at + 8:at + 8 + length]
        at += 12 + length
        if name == b"IHDR":
            header = struct.unpack(">IIBBBBB", chunk)
        elif name == b"IDAT":
            compressed += chunk
        elif name == b"tRNS":
            fail(f"{path} names a transparent colour (tRNS): give it an alpha channel")
        elif name == b"IEND":
            break
    if header is None or not compressed:
        fail(f"{path} has no image")
    width, height, depth, kind, _, _, interlace = header
    # Channels per pixel of each colour type: grey, RGB, grey with alpha, RGBA.
    bpp = {0: 1, 2: 3, 4: 2, 6: 4}.get(kind)
    if depth != 8 or interlace or bpp is None:
        fail(f"{path} is not 8-bit, non-interlaced grey or RGB (with or without alpha)")
    try:
        rows = zlib.decompress(compressed)
    except zlib.error:
        rows = b""
    stride = width * bpp
    if len(rows) != height * (1 + stride):
        fail(f"{path} is damaged")

    # Undo each row's filter (none, sub, up, average, Paeth), then widen to RGBA.
    above = bytearray(stride)
    pixels = bytearray()
    for y in range(height):
        start = y * (1 + stride)
        kind_of_filter, row = rows[start], bytearray(rows[start + 1:start + 1 + stride])
        if kind_of_filter > 4:
            fail(f"{path} has an unknown row filter {kind_of_filter}")
        for i in range(stride):
            a = row[i - bpp] if i >= bpp else 0
            b = above[i]
            c = above[i - bpp] if i >= bpp else 0
            predicted = (0, a, b, (a + b) >> 1, paeth(a, b, c))[kind_of_filter]
            row[i] = (row[i] + predicted) & 0xFF
        above = row
        for i in range(0, stride, bpp):
            p = row[i:i + bpp]
            if kind == 6:
                pixels += p
            elif kind == 2:
                pixels += p + b"\xff"
            elif kind == 4:
                pixels += bytes((p[0], p[0], p[0], p[1]))
            else:
                pixels += bytes((p[0], p[0], p[0], 255))
    return pixels


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: iconpixels.py IN.png OUT.rgba")
    pixels = rgba(sys.argv[1])
    try:
        with open(sys.argv[2], "wb") as out:
            out.write(pixels)
    except OSError as error:
        fail(f"cannot write {sys.argv[2]}: {error.strerror}")


if __name__ == "__main__":
    main()
