#!/usr/bin/env python3
"""Draws the pictures of the reward rooms' controls under content/UI/, from formulas with soft
edges:

- Key.png: a white key on a transparent background, which the chest room tints (white for a
  key held, dark for one spent);
- UnlockButton.png: the amber face of the shop's unlock button, a pill of 640 x 170, drawn in
  its own colours because the shop tints the face white at half or full alpha to show whether
  the balance pays for an unlock. It is deep enough that the button's white label reads at
  4.5:1 or better over it at either alpha, over the shop's dark blue backdrop.

Pictures already there are kept; --out writes them into another folder instead."""
import argparse
import math
import os

from png_file import write_rgba

TARGET = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "UI")


def key(x, y):
    """Signed coverage of the key at (x, y) in [0, 1] units, y down: positive inside."""
    cx, cy = 0.34, 0.34
    ring = min(0.24 - math.hypot(x - cx, y - cy), math.hypot(x - cx, y - cy) - 0.1)
    # Along the diagonal towards the lower right (u) and across it (v).
    u = ((x - cx) + (y - cy)) / math.sqrt(2)
    v = ((y - cy) - (x - cx)) / math.sqrt(2)
    shaft = min(u - 0.2, 0.64 - u, 0.055 - abs(v))
    tooth1 = min(u - 0.5, 0.58 - u, v + 0.17, -v)
    tooth2 = min(u - 0.36, 0.44 - u, v + 0.13, -v)
    return max(ring, shaft, tooth1, tooth2)


def draw_key(size=128):
    edge = 1.5 / size
    for py in range(size):
        for px in range(size):
            inside = key((px + 0.5) / size, (py + 0.5) / size)
            yield (1.0, 1.0, 1.0, max(0.0, min(1.0, 0.5 + inside / edge)))


def draw_pill(width=640, height=170):
    r = height / 2
    top, bottom = (0.66, 0.28, 0.03), (0.56, 0.20, 0.02)
    for py in range(height):
        for px in range(width):
            x, y = px + 0.5, py + 0.5
            cx = min(max(x, r), width - r)
            inside = r - math.hypot(x - cx, y - r)
            a = max(0.0, min(1.0, 0.5 + inside))
            t = y / height
            shade = [top[i] + (bottom[i] - top[i]) * t for i in range(3)]
            # A light rim along the upper edge.
            if inside < 6 and y < r:
                shade = [min(1.0, c + 0.05) for c in shade]
            yield (*shade, a)


def write_png(path, width, height, pixels):
    write_rgba(path, width, height, pixels)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", help="folder to write into instead of content/UI")
    args = parser.parse_args()
    folder = args.out or TARGET
    os.makedirs(folder, exist_ok=True)
    for name, width, height, pixels in (("Key", 128, 128, draw_key()),
                                        ("UnlockButton", 640, 170, draw_pill())):
        path = os.path.join(folder, name + ".png")
        if not args.out and os.path.exists(path):
            print(f"{path}: kept")
            continue
        write_png(path, width, height, pixels)
        print(path)


if __name__ == "__main__":
    main()
