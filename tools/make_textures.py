#!/usr/bin/env python3
"""Makes the game's textures as PNG files under content/Textures/. Every picture is drawn
from formulas, so running this again gives the same files."""
import math
import os

from png_file import write_rgba

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "Textures")


def write_png(name, width, height, pixel):
    write_rgba(os.path.join(OUT, name + ".png"), width, height,
               (pixel(x, y) for y in range(height) for x in range(width)))


def smooth(edge0, edge1, x):
    t = max(0.0, min(1.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def road(x, y):
    # Across the road (u) run a bright kerb band at each edge and two faint lane lines; along
    # it (v) soft tiles, so speed reads at a glance.
    u = (x + 0.5) / 128.0
    v = (y + 0.5) / 128.0
    edge = max(smooth(0.07, 0.05, u), smooth(0.93, 0.95, u))
    lane = max(smooth(0.02, 0.0, abs(u - 1 / 3)), smooth(0.02, 0.0, abs(u - 2 / 3)))
    dash = 1.0 if (v % 1.0) < 0.55 else 0.0
    seam = smooth(0.03, 0.0, 0.5 - abs((v * 2) % 1.0 - 0.5))
    shade = 0.84 - 0.06 * seam
    c = [shade] * 3
    c = [ci * (1 - 0.6 * lane * dash) + 0.6 * lane * dash for ci in c]
    c = [ci * (1 - edge) + edge for ci in c]
    return (*c, 1.0)


def windows(x, y):
    # A facade: rows of lit and dark windows between floors.
    cx, cy = x % 16, y % 16
    col, row = x // 16, y // 16
    glass = 2 <= cx <= 13 and 3 <= cy <= 12
    lit = ((col * 7 + row * 13) % 5) < 2
    if glass:
        k = 1.0 if lit else 0.55
        return (0.75 * k + 0.25, 0.85 * k + 0.15, 1.0 * k, 1.0)
    return (0.72, 0.74, 0.8, 1.0)


def water(x, y, phase):
    u = x / 128.0 * 2 * math.pi
    v = y / 128.0 * 2 * math.pi
    w = 0.5 + 0.25 * math.sin(u * 2 + math.sin(v * 3 + phase)) + 0.25 * math.sin(v * 4 + u + phase)
    crest = smooth(0.82, 0.95, w)
    return (0.55 + 0.45 * crest, 0.75 + 0.25 * crest, 0.95 + 0.05 * crest, 1.0)


def hazard(x, y):
    # Diagonal warning stripes, light and dark in the material's colour: whatever wears them ends
    # the run, whatever its shape.
    t = ((x + y) % 64) / 64.0
    k = smooth(0.47, 0.5, t) * smooth(1.0, 0.97, t)
    edge = 0.75 + 0.25 * smooth(0.0, 4.0, min(x, y, 127 - x, 127 - y))
    c = 1.0 * k + 0.16 * (1 - k)
    # The stripes darken towards the edges so that the block's outline reads against the road.
    return (c * edge, c * edge, c * edge, 1.0)


def crate(x, y):
    # Planks inside a frame with a cross brace: a crate, which only costs wealth.
    u, v = x / 127.0, y / 127.0
    frame = min(u, v, 1 - u, 1 - v) < 0.1
    brace = abs(u - v) < 0.06 or abs(u + v - 1) < 0.06
    plank = 0.9 + 0.1 * math.sin(v * 6 * math.pi) if not (frame or brace) else 1.0
    seam = 0.7 if (not (frame or brace)) and (y % 32) < 2 else 1.0
    k = 1.15 if frame or brace else 0.85 * plank * seam
    return (k, k, k, 1.0)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png("Road", 128, 128, road)
    write_png("Windows", 128, 128, windows)
    write_png("Water", 128, 128, lambda x, y: water(x, y, 0.0))
    write_png("Water2", 128, 128, lambda x, y: water(y, x, 1.7))
    write_png("Hazard", 128, 128, hazard)
    write_png("Crate", 128, 128, crate)


if __name__ == "__main__":
    main()
