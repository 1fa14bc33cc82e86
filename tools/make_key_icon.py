#!/usr/bin/env python3
"""Draws the key icon of the chest room, content/UI/Key.png: a white key on a transparent
background, so that the room can tint it (white for a key held, dark for one spent). Drawn
from formulas, with soft edges; an existing picture is kept unless --out names another file."""
import argparse
import math
import os
import struct
import zlib

SIZE = 128
TARGET = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "UI", "Key.png")


def coverage(x, y):
    """How much of the key covers the point (x, y) in [0, 1] units, y down, 0 to 1."""
    # The bow: a ring with its centre at the upper left.
    cx, cy = 0.34, 0.34
    d = math.hypot(x - cx, y - cy)
    ring = min(0.24 - d, d - 0.1)
    # The shaft, on the diagonal towards the lower right, and two teeth off it.
    ux, uy = (x - cx) / math.sqrt(2) + (y - cy) / math.sqrt(2), (y - cy) / math.sqrt(2) - (x - cx) / math.sqrt(2)
    shaft = min(ux - 0.2, 0.64 - ux, 0.055 - abs(uy))
    tooth1 = min(ux - 0.5, 0.58 - ux, uy + 0.17, -uy)
    tooth2 = min(ux - 0.36, 0.44 - ux, uy + 0.13, -uy)
    return max(ring, shaft, tooth1, tooth2)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", help="file to write instead of content/UI/Key.png")
    args = parser.parse_args()
    target = args.out or TARGET
    if not args.out and os.path.exists(target):
        print(f"{target}: kept")
        return
    edge = 1.5 / SIZE
    rows = bytearray()
    for py in range(SIZE):
        rows.append(0)
        for px in range(SIZE):
            inside = coverage((px + 0.5) / SIZE, (py + 0.5) / SIZE)
            a = max(0.0, min(1.0, 0.5 + inside / edge))
            rows += bytes((255, 255, 255, int(round(a * 255))))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
    with open(target, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        f.write(chunk(b"IEND", b""))
    print(target)


if __name__ == "__main__":
    main()
