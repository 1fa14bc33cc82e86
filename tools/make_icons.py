#!/usr/bin/env python3
"""Makes the settings screen's volume icons as white PNG pictures (the screen tints them)
under content/Textures/Icons/, and the game's own icon: for the desktop's menu at the usual
sizes of the icon theme under packaging/icons/, and for the web app (full bleed, so that a
phone's launcher may cut any shape out of it) under platform/web/site/icons/. Every picture is
drawn from shapes, so running this again gives the same files."""
import math
import os

from png_file import write_rgba

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "content", "Textures", "Icons")
APP_ICON_OUT = os.path.join(ROOT, "packaging", "icons")
APP_ICON_NAME = "com.wealthrun.game"
APP_ICON_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
WEB_ICON_OUT = os.path.join(ROOT, "platform", "web", "site", "icons")
WEB_ICON_SIZES = (192, 512)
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


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def rounded_square(u, v, margin, radius):
    """Inside a square inset by `margin` whose corners are rounded by `radius`."""
    cu = min(max(u, margin + radius), 1 - margin - radius)
    cv = min(max(v, margin + radius), 1 - margin - radius)
    return math.hypot(u - cu, v - cv) <= radius


SKY_TOP = (0.20, 0.45, 0.93)
SKY_LOW = (0.66, 0.84, 1.00)
ROAD = (0.86, 0.88, 0.93)
ROAD_SIDE = (0.40, 0.48, 0.68)
GROUND = (0.20, 0.30, 0.62)
SHADOW = (0.55, 0.58, 0.68)
GOLD = (1.00, 0.80, 0.16)
GOLD_RIM = (0.86, 0.56, 0.05)
GOLD_LETTER = (0.62, 0.36, 0.02)
COIN = (0.5, 0.64)
COIN_RADIUS = 0.27
HORIZON = 0.56
# The row of coins along the road: (height, radius), nearest first.
TRAIL = ((0.10, 0.045), (0.24, 0.034), (0.35, 0.025))


def road_half_width(v):
    """Half the road's width at height v: wide at the bottom, narrowing to the horizon."""
    return 0.05 + (HORIZON - v) / HORIZON * 0.36


def app_icon_colour(u, v, full_bleed=False):
    """Colour (r, g, b, a) of the game's icon at (u, v): a big gold coin marked W over a
    light road with a row of coins, running into a blue sky; on a rounded tile unless
    `full_bleed`."""
    if not full_bleed and not rounded_square(u, v, 0.04, 0.18):
        return (0.0, 0.0, 0.0, 0.0)
    colour = mix(SKY_LOW, SKY_TOP, max(0.0, (v - 0.3) / 0.7))
    if v <= HORIZON:
        colour = GROUND
        half = road_half_width(v)
        off = abs(u - 0.5)
        if off <= half:
            colour = ROAD_SIDE if off >= half * 0.88 else ROAD
        if ((u - 0.5) / 0.22) ** 2 + ((v - 0.30) / 0.04) ** 2 <= 1.0:
            colour = SHADOW
        for height, radius in TRAIL:
            if math.hypot(u - 0.5, v - height) <= radius:
                colour = GOLD
    r = math.hypot(u - COIN[0], v - COIN[1])
    if r <= COIN_RADIUS:
        colour = GOLD_RIM if r >= COIN_RADIUS * 0.84 else GOLD
        letter = ((0.37, 0.75), (0.44, 0.53), (0.5, 0.68), (0.56, 0.53), (0.63, 0.75))
        if any(segment(u, v, a, b, 0.055) for a, b in zip(letter, letter[1:])):
            colour = GOLD_LETTER
    return colour + (1.0,)


def app_icon_pixels(size, full_bleed=False):
    samples = 2 if size >= 256 else SAMPLES
    pixels = []
    for y in range(size):
        for x in range(size):
            total = [0.0, 0.0, 0.0, 0.0]
            for i in range(samples):
                for j in range(samples):
                    r, g, b, a = app_icon_colour((x + (i + 0.5) / samples) / size,
                                                 1.0 - (y + (j + 0.5) / samples) / size,
                                                 full_bleed)
                    total = [total[0] + r * a, total[1] + g * a, total[2] + b * a, total[3] + a]
            alpha = total[3] / (samples * samples)
            pixels.append(tuple(c / total[3] for c in total[:3]) + (alpha,) if total[3] else
                          (0.0, 0.0, 0.0, 0.0))
    return pixels


def main():
    for size in APP_ICON_SIZES:
        folder = os.path.join(APP_ICON_OUT, "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        write_rgba(os.path.join(folder, APP_ICON_NAME + ".png"), size, size,
                   app_icon_pixels(size))
    os.makedirs(WEB_ICON_OUT, exist_ok=True)
    for size in WEB_ICON_SIZES:
        write_rgba(os.path.join(WEB_ICON_OUT, "icon-%d.png" % size), size, size,
                   app_icon_pixels(size, full_bleed=True))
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
