#!/usr/bin/env python3
"""Draws the application icon and writes it as vantrel.ico and vantrel.png.

The picture is a camera with a large lens, hanging from a small network line with three nodes.
It is drawn from shapes at 8 x 8 samples per pixel, then cut to a 1-bit mask and a palette of
at most 256 colours, because the icon resource holds exactly one 32 x 32 image at 8 bits per
pixel. The PNG for the desktop's icon theme carries the same pixels, so the two never differ.

Run by hand after changing the drawing:
    python3 tools/make_icon.py [output directory, default ui/resources]
The output is the same bytes on every run.
"""

import math
import pathlib
import struct
import sys
import zlib

SIZE = 32
SAMPLES = 8  # per pixel and axis
PALETTE_SIZE = 256
TRANSPARENT_INDEX = 0  # a masked-out pixel; its colour is never seen

OUTLINE = (24, 32, 41)


# Shapes answer whether the point (x, y), in pixel units, lies inside.

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        nx = min(max(x, x0 + r), x1 - r)
        ny = min(max(y, y0 + r), y1 - r)
        return (x - nx) ** 2 + (y - ny) ** 2 <= r * r
    return inside


def outset(rect, by):
    x0, y0, x1, y1, r = rect
    return rounded_rect(x0 - by, y0 - by, x1 + by, y1 + by, r + by)


# Paints give the RGB colour at (x, y).

def mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def solid(rgb):
    return lambda x, y: rgb


def vertical(top_rgb, bottom_rgb, y0, y1):
    return lambda x, y: mix(top_rgb, bottom_rgb, (y - y0) / (y1 - y0))


def diagonal(light_rgb, dark_rgb, cx, cy, r):
    return lambda x, y: mix(light_rgb, dark_rgb, 0.5 + ((x - cx) + (y - cy)) / (3.0 * r))


def radial(centre_rgb, edge_rgb, cx, cy, r):
    return lambda x, y: mix(centre_rgb, edge_rgb, math.hypot(x - cx, y - cy) / r)


# The picture, back to front: (shape, paint, opacity). Outlines are the shapes grown by a pixel
# and drawn first, so that neighbouring parts share one outline.

BODY = (2.0, 8.5, 30.0, 24.0, 3.5)
FINDER = (6.5, 5.0, 13.5, 10.0, 1.5)
BUS = (5.0, 27.75, 27.0, 29.25, 0.75)
STEM = (14.75, 22.0, 17.25, 28.0, 0.0)
NODES_X = (5.25, 16.0, 26.75)
NODE_Y, NODE_R = 28.5, 2.4
LENS_X, LENS_Y = 16.0, 16.25
LED = (25.75, 11.75, 1.35)

NETWORK = (245, 158, 52)
BODY_TOP, BODY_BOTTOM = (112, 132, 156), (48, 60, 76)

LAYERS = (
    [(outset(BUS, 1.0), solid(OUTLINE), 1.0), (outset(STEM, 1.0), solid(OUTLINE), 1.0)]
    + [(circle(x, NODE_Y, NODE_R + 1.0), solid(OUTLINE), 1.0) for x in NODES_X]
    + [(rounded_rect(*BUS), solid(NETWORK), 1.0), (rounded_rect(*STEM), solid(NETWORK), 1.0)]
    + [(circle(x, NODE_Y, NODE_R), solid(NETWORK), 1.0) for x in NODES_X]
    + [
        (outset(FINDER, 1.0), solid(OUTLINE), 1.0),
        (outset(BODY, 1.0), solid(OUTLINE), 1.0),
        (rounded_rect(*FINDER), vertical(BODY_TOP, BODY_BOTTOM, FINDER[1], BODY[3]), 1.0),
        (rounded_rect(*BODY), vertical(BODY_TOP, BODY_BOTTOM, BODY[1], BODY[3]), 1.0),
        # a lighter top edge so the body reads as a solid block
        (rounded_rect(BODY[0] + 1.0, BODY[1], BODY[2] - 1.0, BODY[1] + 1.0, 0.5),
         solid((150, 168, 190)), 0.6),
        (circle(LED[0], LED[1], LED[2] + 0.75), solid(OUTLINE), 1.0),
        (circle(LED[0], LED[1], LED[2]), solid((96, 220, 110)), 1.0),
        # the lens: metal ring, dark barrel, blue glass, a glint
        (circle(LENS_X, LENS_Y, 8.5), solid(OUTLINE), 1.0),
        (circle(LENS_X, LENS_Y, 7.5),
         diagonal((236, 240, 245), (120, 132, 146), LENS_X, LENS_Y, 7.5), 1.0),
        (circle(LENS_X, LENS_Y, 5.6), solid((22, 30, 42)), 1.0),
        (circle(LENS_X, LENS_Y, 4.4),
         radial((92, 176, 255), (14, 58, 120), LENS_X - 1.2, LENS_Y - 1.2, 5.5), 1.0),
        (circle(LENS_X, LENS_Y, 1.7), solid((10, 34, 72)), 0.85),
        (ellipse(LENS_X - 1.9, LENS_Y - 1.9, 1.5, 1.1), solid((255, 255, 255)), 0.9),
    ]
)


def render():
    """Gives SIZE x SIZE pixels as (r, g, b, coverage) with colour not premultiplied."""
    pixels = []
    step = 1.0 / SAMPLES
    for py in range(SIZE):
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) * step
                    y = py + (sy + 0.5) * step
                    colour, alpha = (0.0, 0.0, 0.0), 0.0
                    for inside, paint, opacity in LAYERS:
                        if inside(x, y):
                            colour = mix(colour, paint(x, y), opacity if alpha > 0.0 else 1.0)
                            alpha = alpha + (1.0 - alpha) * opacity
                    for i in range(3):
                        acc[i] += colour[i] * alpha
                    acc[3] += alpha
            coverage = acc[3] / (SAMPLES * SAMPLES)
            if acc[3] > 0.0:
                rgb = tuple(acc[i] / acc[3] for i in range(3))
            else:
                rgb = (0.0, 0.0, 0.0)
            pixels.append((rgb, coverage))
    return pixels


def to_bytes(rgb):
    return tuple(int(round(min(max(c, 0.0), 255.0))) for c in rgb)


def median_cut(colours, count):
    """Reduces a {colour: pixel count} table to at most `count` colours, deterministically."""
    boxes = [sorted(colours.items())]
    while len(boxes) < count:
        splittable = [b for b in boxes if len(b) > 1]
        if not splittable:
            break

        def spread(box):
            return max(max(c[0][i] for c in box) - min(c[0][i] for c in box) for i in range(3))

        box = max(splittable, key=lambda b: (spread(b) * sum(n for _, n in b), b[0][0]))
        boxes.remove(box)
        channel = max(range(3), key=lambda i: max(c[0][i] for c in box) - min(c[0][i] for c in box))
        box.sort(key=lambda c: (c[0][channel], c[0]))
        half, seen, cut = sum(n for _, n in box) / 2.0, 0, 1
        for i, (_, n) in enumerate(box[:-1]):
            seen += n
            cut = i + 1
            if seen >= half:
                break
        boxes += [box[:cut], box[cut:]]
    palette = []
    for box in sorted(boxes):
        total = sum(n for _, n in box)
        palette.append(tuple(int(round(sum(c[i] * n for c, n in box) / total)) for i in range(3)))
    return sorted(set(palette))


def quantise(pixels):
    """Gives (palette, indices, opaque) for the icon: index 0 is kept for masked-out pixels."""
    opaque = [coverage >= 0.5 for _, coverage in pixels]
    colours = {}
    for (rgb, _), shown in zip(pixels, opaque):
        if shown:
            key = to_bytes(rgb)
            colours[key] = colours.get(key, 0) + 1
    palette = [(0, 0, 0)] + median_cut(colours, PALETTE_SIZE - 1)
    nearest = {}
    for colour in colours:
        nearest[colour] = min(range(1, len(palette)),
                              key=lambda i: sum((palette[i][k] - colour[k]) ** 2 for k in range(3)))
    indices = [nearest[to_bytes(rgb)] if shown else TRANSPARENT_INDEX
               for (rgb, _), shown in zip(pixels, opaque)]
    palette += [(0, 0, 0)] * (PALETTE_SIZE - len(palette))
    return palette, indices, opaque


def ico_bytes(palette, indices, opaque):
    """One 32 x 32 image, 8 bits per pixel: header, palette, colour rows, then the AND mask."""
    xor_rows, and_rows = [], []
    for y in reversed(range(SIZE)):  # bitmaps are stored bottom row first
        row = indices[y * SIZE:(y + 1) * SIZE]
        xor_rows.append(bytes(row))
        bits = 0
        for x in range(SIZE):
            bits = (bits << 1) | (0 if opaque[y * SIZE + x] else 1)
        and_rows.append(bits.to_bytes(SIZE // 8, "big"))  # rows are already 4-byte aligned
    colour_bits = b"".join(xor_rows)
    mask_bits = b"".join(and_rows)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 8, 0,
                         len(colour_bits) + len(mask_bits), 0, 0, 0, 0)
    quads = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    image = header + quads + colour_bits + mask_bits
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image), 6 + 16)
    return directory + entry + image


def png_bytes(palette, indices, opaque):
    raw = bytearray()
    for y in range(SIZE):
        raw.append(0)  # filter: none
        for x in range(SIZE):
            i = y * SIZE + x
            raw += bytes(palette[indices[i]]) + bytes((255 if opaque[i] else 0,))
            if not opaque[i]:
                raw[-4:-1] = b"\0\0\0"

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main(argv):
    default = pathlib.Path(__file__).resolve().parent.parent / "ui" / "resources"
    out = pathlib.Path(argv[1]) if len(argv) > 1 else default
    palette, indices, opaque = quantise(render())
    (out / "vantrel.ico").write_bytes(ico_bytes(palette, indices, opaque))
    (out / "vantrel.png").write_bytes(png_bytes(palette, indices, opaque))
    used = len(set(indices) - {TRANSPARENT_INDEX})
    print(f"wrote {out / 'vantrel.ico'} and {out / 'vantrel.png'} ({used} colours)")


if __name__ == "__main__":
    main(sys.argv)
