#!/usr/bin/env python3
"""Packs PNG images into one Windows icon file (PNG entries, which Windows
reads since Vista): make-ico.py OUT.ico IN.png..."""
import struct
import sys


def size_of(png):
    # The IHDR chunk follows the 8-byte signature: width and height, big-endian.
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("make-ico: not a PNG file")
    return struct.unpack(">II", png[16:24])


def main():
    out, inputs = sys.argv[1], sys.argv[2:]
    images = [open(name, "rb").read() for name in inputs]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, data = b"", b""
    for png in images:
        width, height = size_of(png)
        # 256 is written as 0.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png), offset + len(data))
        data += png
    with open(out, "wb") as f:
        f.write(header + entries + data)


main()
