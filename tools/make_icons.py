#!/usr/bin/env python3
"""Makes the settings screen's volume icons as white PNG pictures (the screen tints them)
under content/Textures/Icons/. Every picture is drawn from shapes, so running this again
gives the same files."""
import math
import os

from png_file import write_rgba

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "Textures",
                   "Icons")
SIZE = 128
SAMPLES = 4  # per side, for smooth edges


def write_png(name, coverage):
    write_rgba(os.path.join(OUT, name + ".png"), SIZE, SIZE,
               ((1.0, 1.0, 1.0, coverage(x, y)) for y in range(SIZE) for x in range(SIZE)))


def antialiased(inside):
    """Coverage of a pixel by a shape given as inside(u, v), u and v in 0..1, v up."""
    def coverage(x, y):
        hits = 0
        for i in range(SAMPLES):
            for j in range(SAMPLES):
                u = (x + (i + 0.5) / SAMPLES) / SIZE
                v = 1.0 - (y + (j + 0.5) / SAMPLES) / SIZE
                hits += inside(u, v)
        return hits / (SAMPLES * SAMPLES)
    return coverage


def segment(u, v, a, b, width):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(u - ax - t * dx, v - ay - t * dy) <= width / 2


def speaker(u, v):
    body = 0.14 <= u <= 0.30 and 0.38 <= v <= 0.62
    # The cone widens from the body to the right.
    cone = 0.30 <= u <= 0.50 and abs(v - 0.5) <= 0.12 + (u - 0.30) * 1.2
    return body or cone


def waves(u, v):
    r = math.hypot(u - 0.46, v - 0.5)
    angle = abs(math.degrees(math.atan2(v - 0.5, u - 0.46)))
    return angle <= 48 and (0.14 <= r <= 0.20 or 0.27 <= r <= 0.33)


def cross(u, v, centre, half, width):
    cx, cy = centre
    return (segment(u, v, (cx - half, cy - half), (cx + half, cy + half), width) or
            segment(u, v, (cx - half, cy + half), (cx + half, cy - half), width))


def note(u, v):
    heads = any(((u - cx) / 0.11) ** 2 + ((v - 0.24) / 0.08) ** 2 <= 1.0 for cx in (0.30, 0.68))
    stems = (0.37 <= u <= 0.42 or 0.75 <= u <= 0.80) and 0.24 <= v <= 0.80
    beam = 0.37 <= u <= 0.80 and 0.70 + (u - 0.37) * 0.12 <= v <= 0.82 + (u - 0.37) * 0.12
    return heads or stems or beam


def slash(u, v):
    return segment(u, v, (0.12, 0.12), (0.88, 0.88), 0.09)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png("SoundOn", antialiased(lambda u, v: speaker(u, v) or waves(u, v)))
    write_png("SoundOff", antialiased(
        lambda u, v: speaker(u, v) or cross(u, v, (0.72, 0.5), 0.11, 0.07)))
    write_png("MusicOn", antialiased(note))
    write_png("MusicOff", antialiased(lambda u, v: (note(u, v) and not
                                                    segment(u, v, (0.12, 0.12), (0.88, 0.88), 0.2))
                                      or slash(u, v)))


if __name__ == "__main__":
    main()
