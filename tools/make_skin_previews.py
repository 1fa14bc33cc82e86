#!/usr/bin/env python3
"""Draws the preview picture of each skin from its model: the built-in shapes of
content/Skins/<name>.json with the colours of their materials, seen from the front at a
three-quarter angle, as a 256 x 256 PNG with a transparent background and a dark outline.

    python3 tools/make_skin_previews.py              # every skin of ShopData without a picture
    python3 tools/make_skin_previews.py Corgi Husky  # just these, if they have no picture yet
    python3 tools/make_skin_previews.py --out DIR    # into DIR instead, pictures there replaced

Pictures already in content/Skins/Preview are kept: the content is the source of truth, and
a picture drawn by hand stays as it is."""
import argparse
import json
import math
import os

from png_file import write_rgba

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
SIZE = 256
SUPER = 2  # samples per pixel along each side
OUTLINE = 4  # pixels
YAW, PITCH = 205.0, 18.0  # the camera: in front of the pet, a little to its left and above


def rot_x(a):
    c, s = math.cos(a), math.sin(a)
    return [[1, 0, 0], [0, c, -s], [0, s, c]]


def rot_y(a):
    c, s = math.cos(a), math.sin(a)
    return [[c, 0, s], [0, 1, 0], [-s, 0, c]]


def rot_z(a):
    c, s = math.cos(a), math.sin(a)
    return [[c, -s, 0], [s, c, 0], [0, 0, 1]]


def mul3(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def euler(deg):
    # Applied z, then x, then y.
    x, y, z = (math.radians(v) for v in deg)
    return mul3(rot_y(y), mul3(rot_x(x), rot_z(z)))


def affine(pos, rot, scale):
    """4x3 affine matrix (3x3 linear part, translation) of a transform."""
    r = euler(rot)
    lin = [[r[i][j] * scale[j] for j in range(3)] for i in range(3)]
    return lin, list(pos)


def compose(parent, child):
    pl, pt = parent
    cl, ct = child
    lin = mul3(pl, cl)
    t = [sum(pl[i][k] * ct[k] for k in range(3)) + pt[i] for i in range(3)]
    return lin, t


def invert(m):
    lin, t = m
    a = lin
    det = (a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1])
           - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0])
           + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]))
    if abs(det) < 1e-12:
        return None
    inv = [[0.0] * 3 for _ in range(3)]
    for i in range(3):
        for j in range(3):
            m2 = [[a[r][c] for c in range(3) if c != i] for r in range(3) if r != j]
            cof = m2[0][0] * m2[1][1] - m2[0][1] * m2[1][0]
            inv[i][j] = ((-1) ** (i + j)) * cof / det
    it = [-sum(inv[i][k] * t[k] for k in range(3)) for i in range(3)]
    return inv, it


def apply_lin(lin, v):
    return [sum(lin[i][k] * v[k] for k in range(3)) for i in range(3)]


def normalize(v):
    n = math.sqrt(sum(c * c for c in v))
    return [c / n for c in v] if n > 1e-9 else [0.0, 0.0, 0.0]


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


# Ray against the built-in shapes in their own space: nearest t and the local normal.
def hit_sphere(o, d, centre=(0.0, 0.0, 0.0), r=0.5):
    oc = [o[0] - centre[0], o[1] - centre[1], o[2] - centre[2]]
    a = dot(d, d)
    b = 2 * dot(oc, d)
    c = dot(oc, oc) - r * r
    disc = b * b - 4 * a * c
    if disc < 0:
        return None
    t = (-b - math.sqrt(disc)) / (2 * a)
    if t < 0:
        return None
    p = [o[i] + t * d[i] - centre[i] for i in range(3)]
    return t, p


def hit_box(o, d, half=(0.5, 0.5, 0.5)):
    tmin, tmax, axis, sign = -1e30, 1e30, 0, 1.0
    for i in range(3):
        if abs(d[i]) < 1e-12:
            if abs(o[i]) > half[i]:
                return None
            continue
        t1 = (-half[i] - o[i]) / d[i]
        t2 = (half[i] - o[i]) / d[i]
        s = -1.0
        if t1 > t2:
            t1, t2, s = t2, t1, 1.0
        if t1 > tmin:
            tmin, axis, sign = t1, i, s
        tmax = min(tmax, t2)
        if tmin > tmax:
            return None
    if tmin < 0:
        return None
    n = [0.0, 0.0, 0.0]
    n[axis] = sign
    return tmin, n


def hit_cylinder_side(o, d, y0, y1, r=0.5):
    a = d[0] * d[0] + d[2] * d[2]
    if a < 1e-12:
        return None
    b = 2 * (o[0] * d[0] + o[2] * d[2])
    c = o[0] * o[0] + o[2] * o[2] - r * r
    disc = b * b - 4 * a * c
    if disc < 0:
        return None
    t = (-b - math.sqrt(disc)) / (2 * a)
    y = o[1] + t * d[1]
    if t < 0 or y < y0 or y > y1:
        return None
    return t, [o[0] + t * d[0], 0.0, o[2] + t * d[2]]


def nearest(*hits):
    best = None
    for h in hits:
        if h and (best is None or h[0] < best[0]):
            best = h
    return best


def hit_cylinder(o, d):
    caps = []
    for y, ny in ((1.0, 1.0), (-1.0, -1.0)):
        if abs(d[1]) > 1e-12:
            t = (y - o[1]) / d[1]
            x, z = o[0] + t * d[0], o[2] + t * d[2]
            if t >= 0 and x * x + z * z <= 0.25:
                caps.append((t, [0.0, ny, 0.0]))
    return nearest(hit_cylinder_side(o, d, -1.0, 1.0), *caps)


def hit_capsule(o, d):
    return nearest(hit_cylinder_side(o, d, -0.5, 0.5), hit_sphere(o, d, (0, 0.5, 0)),
                   hit_sphere(o, d, (0, -0.5, 0)))


def hit_flat(o, d, axis, half):
    if abs(d[axis]) < 1e-12:
        return None
    t = -o[axis] / d[axis]
    p = [o[i] + t * d[i] for i in range(3)]
    if t < 0 or any(abs(p[i]) > half for i in range(3) if i != axis):
        return None
    n = [0.0, 0.0, 0.0]
    n[axis] = 1.0
    return t, n


SHAPES = {
    "Sphere": (hit_sphere, (0.5, 0.5, 0.5)),
    "Cube": (hit_box, (0.5, 0.5, 0.5)),
    "Cylinder": (hit_cylinder, (0.5, 1.0, 0.5)),
    "Capsule": (hit_capsule, (0.5, 1.0, 0.5)),
    "Plane": (lambda o, d: hit_flat(o, d, 1, 5.0), (5.0, 0.01, 5.0)),
    "Quad": (lambda o, d: hit_flat(o, d, 2, 0.5), (0.5, 0.5, 0.01)),
}


def material_color(path, cache):
    if path not in cache:
        color = [0.8, 0.8, 0.82]
        try:
            with open(os.path.join(CONTENT, path + ".json")) as f:
                c = json.load(f).get("color")
            if isinstance(c, list) and len(c) >= 3:
                color = [float(v) for v in c[:3]]
        except (OSError, ValueError):
            pass
        cache[path] = color
    return cache[path]


def resolved(node, depth=0):
    """A copy of a prefab is drawn as its prefab, with what the copy itself says on top."""
    if "prefab" not in node or depth > 8:
        return node
    try:
        with open(os.path.join(CONTENT, node["prefab"] + ".json")) as f:
            base = json.load(f)
    except (OSError, ValueError):
        return node
    merged = dict(resolved(base, depth + 1))
    merged.update({k: v for k, v in node.items() if k not in ("prefab", "set")})
    return merged


def collect(node, parent, out, materials):
    node = resolved(node)
    if node.get("active", True) is False:
        return
    m = compose(parent, affine(node.get("position", [0, 0, 0]), node.get("rotation", [0, 0, 0]),
                               node.get("scale", [1, 1, 1])))
    shape, mats = None, []
    for c in node.get("components", []):
        if c.get("type") == "MeshFilter":
            shape = c.get("primitive")
        elif c.get("type") == "MeshRenderer":
            mats = c.get("materials", [])
    if shape in SHAPES:
        inv = invert(m)
        if inv:
            color = material_color(mats[0], materials) if mats else [0.8, 0.8, 0.82]
            out.append((shape, m, inv, color))
    for child in node.get("children", []):
        collect(child, m, out, materials)


def render(model):
    prims = []
    collect(model, ([[1, 0, 0], [0, 1, 0], [0, 0, 1]], [0, 0, 0]), prims, {})
    cam = mul3(rot_y(math.radians(YAW)), rot_x(math.radians(PITCH)))
    right = [cam[i][0] for i in range(3)]
    up = [cam[i][1] for i in range(3)]
    fwd = [cam[i][2] for i in range(3)]
    # Fit the model: the corners of every shape's bounds seen along the view.
    corners = []
    for shape, m, _, _ in prims:
        h = SHAPES[shape][1]
        for sx in (-1, 1):
            for sy in (-1, 1):
                for sz in (-1, 1):
                    p = apply_lin(m[0], [sx * h[0], sy * h[1], sz * h[2]])
                    corners.append([p[i] + m[1][i] for i in range(3)])
    if not corners:
        return None
    xs = [dot(c, right) for c in corners]
    ys = [dot(c, up) for c in corners]
    cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    n = SIZE * SUPER
    margin = OUTLINE * SUPER + 6 * SUPER
    span = max(max(xs) - min(xs), max(ys) - min(ys))
    scale = span / (n - 2 * margin)  # world units per sample
    depth = [1e30] * (n * n)
    color = [None] * (n * n)
    light = normalize([-0.35, -1.0, 0.55])
    back = 50.0

    def origin(px, py):
        u = (px + 0.5 - n / 2) * scale + cx
        v = (n / 2 - py - 0.5) * scale + cy
        return [u * right[i] + v * up[i] - back * fwd[i] for i in range(3)]

    for shape, m, inv, albedo in prims:
        hit, h = SHAPES[shape]
        pxs, pys = [], []
        for sx in (-1, 1):
            for sy in (-1, 1):
                for sz in (-1, 1):
                    p = apply_lin(m[0], [sx * h[0], sy * h[1], sz * h[2]])
                    p = [p[i] + m[1][i] for i in range(3)]
                    pxs.append((dot(p, right) - cx) / scale + n / 2)
                    pys.append(n / 2 - (dot(p, up) - cy) / scale)
        x0, x1 = max(0, int(min(pxs)) - 1), min(n - 1, int(max(pxs)) + 1)
        y0, y1 = max(0, int(min(pys)) - 1), min(n - 1, int(max(pys)) + 1)
        d = apply_lin(inv[0], fwd)
        normal_matrix = [[inv[0][j][i] for j in range(3)] for i in range(3)]  # inverse transpose
        base = origin(x0, y0)
        lo = [apply_lin(inv[0], base)[i] + inv[1][i] for i in range(3)]
        step_x = apply_lin(inv[0], [right[i] * scale for i in range(3)])
        step_y = apply_lin(inv[0], [-up[i] * scale for i in range(3)])
        for py in range(y0, y1 + 1):
            row = [lo[i] + step_y[i] * (py - y0) for i in range(3)]
            for px in range(x0, x1 + 1):
                o = [row[i] + step_x[i] * (px - x0) for i in range(3)]
                r = hit(o, d)
                if not r or r[0] >= depth[py * n + px]:
                    continue
                t, nl = r
                nw = normalize(apply_lin(normal_matrix, nl))
                if dot(nw, fwd) > 0:
                    nw = [-c for c in nw]
                diffuse = max(dot(nw, [-c for c in light]), 0.0)
                shade = 0.52 * (0.78 + 0.22 * nw[1]) + 0.62 * diffuse
                rim = 1.0 - 0.25 * (1.0 - abs(dot(nw, fwd))) ** 3
                depth[py * n + px] = t
                color[py * n + px] = [min(1.0, c * shade * rim) for c in albedo]
    # Down to the picture's size, then an outline around what was drawn.
    out = [[0.0, 0.0, 0.0, 0.0] for _ in range(SIZE * SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            acc, cover = [0.0, 0.0, 0.0], 0
            for sy in range(SUPER):
                for sx in range(SUPER):
                    c = color[(y * SUPER + sy) * n + x * SUPER + sx]
                    if c:
                        cover += 1
                        acc = [acc[i] + c[i] for i in range(3)]
            if cover:
                out[y * SIZE + x] = [acc[0] / cover, acc[1] / cover, acc[2] / cover,
                                     cover / (SUPER * SUPER)]
    ink = (0.09, 0.07, 0.16)
    alpha = [p[3] for p in out]
    result = []
    for y in range(SIZE):
        for x in range(SIZE):
            p = out[y * SIZE + x]
            near = 0.0
            for dy in range(-OUTLINE, OUTLINE + 1):
                yy = y + dy
                if yy < 0 or yy >= SIZE:
                    continue
                for dx in range(-OUTLINE, OUTLINE + 1):
                    xx = x + dx
                    if 0 <= xx < SIZE and dx * dx + dy * dy <= OUTLINE * OUTLINE:
                        near = max(near, alpha[yy * SIZE + xx])
                        if near >= 1.0:
                            break
                if near >= 1.0:
                    break
            a = p[3]
            rgb = [p[i] * a + ink[i] * (1 - a) for i in range(3)]
            result.append((*rgb, max(a, near)))
    return result


def write_png(path, pixels):
    write_rgba(path, SIZE, SIZE, pixels)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("skins", nargs="*", help="skin names (default: every skin of ShopData)")
    parser.add_argument("--out", help="folder to write into instead of content/Skins/Preview")
    args = parser.parse_args()
    names = args.skins
    if not names:
        with open(os.path.join(CONTENT, "ShopData.json")) as f:
            names = json.load(f)["components"][0]["skinList"]
    out_dir = args.out or os.path.join(CONTENT, "Skins", "Preview")
    os.makedirs(out_dir, exist_ok=True)
    for name in names:
        if "/" in name or "\\" in name or name in ("", ".", ".."):
            print(f"{name!r}: not a skin name, skipped")
            continue
        target = os.path.join(out_dir, name + ".png")
        if not args.out and os.path.exists(target):
            print(f"{name}: has a picture, kept")
            continue
        try:
            with open(os.path.join(CONTENT, "Skins", name + ".json")) as f:
                model = json.load(f)
        except (OSError, ValueError) as e:
            print(f"{name}: no model to draw ({e})")
            continue
        pixels = render(model)
        if pixels is None:
            print(f"{name}: the model has no shape to draw")
            continue
        write_png(target, pixels)
        print(f"{name}: {target}")


if __name__ == "__main__":
    main()
