#!/usr/bin/env python3
"""Draws the web app's icons (platform/web/site/icons): a gold coin marked with a W on the
game's purple, full bleed so that a launcher may cut any shape out of it. Drawn from shapes,
so running this again gives the same files."""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
from png_file import write_rgba  # noqa: E402

OUT = os.path.join(HERE, "site", "icons")
SAMPLES = 3  # per side, for smooth edges

TOP = (0.36, 0.20, 0.62)
BOTTOM = (0.20, 0.10, 0.38)
GOLD = (1.00, 0.80, 0.20)
RIM = (0.80, 0.52, 0.08)
MARK = (0.62, 0.36, 0.04)


def segment(u, v, a, b, width):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(u - ax - t * dx, v - ay - t * dy) <= width / 2


W_STROKES = [((0.33, 0.62), (0.41, 0.38)), ((0.41, 0.38), (0.50, 0.56)),
             ((0.50, 0.56), (0.59, 0.38)), ((0.59, 0.38), (0.67, 0.62))]


def colour(u, v):
    """The colour at u, v (0..1, v up)."""
    r = math.hypot(u - 0.5, v - 0.5)
    if r <= 0.34:
        if any(segment(u, v, a, b, 0.055) for a, b in W_STROKES):
            return MARK
        return GOLD if r <= 0.29 else RIM
    t = v
    return tuple(BOTTOM[i] + (TOP[i] - BOTTOM[i]) * t for i in range(3))


def pixel(x, y, size):
    total = [0.0, 0.0, 0.0]
    for i in range(SAMPLES):
        for j in range(SAMPLES):
            c = colour((x + (i + 0.5) / SAMPLES) / size, 1.0 - (y + (j + 0.5) / SAMPLES) / size)
            for k in range(3):
                total[k] += c[k]
    n = SAMPLES * SAMPLES
    return (total[0] / n, total[1] / n, total[2] / n, 1.0)


def main():
    os.makedirs(OUT, exist_ok=True)
    for size in (192, 512):
        write_rgba(os.path.join(OUT, "icon-%d.png" % size), size, size,
                   (pixel(x, y, size) for y in range(size) for x in range(size)))


if __name__ == "__main__":
    main()
