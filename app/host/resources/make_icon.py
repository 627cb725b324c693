#!/usr/bin/env python3
"""Draws the program's icon, a rounded note in the seed teal with three lines of writing and a
folded corner, and writes it as an icon file holding one 256x256 32-bit PNG image."""
import struct
import sys
import zlib

SIZE = 256
SAMPLES = 4  # per axis, for anti-aliased edges

TEAL = (0x00, 0x96, 0x88)
FOLD = (0x00, 0x69, 0x5C)
WHITE = (0xFF, 0xFF, 0xFF)

LEFT, TOP, RIGHT, BOTTOM, RADIUS = 24, 16, 232, 240, 36
FOLD_SIZE = 64
LINES = [(64, 72, 192, 90), (64, 112, 192, 130), (64, 152, 148, 170)]


def in_rounded_rect(x, y, left, top, right, bottom, radius):
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def in_body(x, y):
    # The corner behind the fold is cut away along the diagonal.
    if x + y > RIGHT + BOTTOM - FOLD_SIZE:
        return False
    return in_rounded_rect(x, y, LEFT, TOP, RIGHT, BOTTOM, RADIUS)


def in_fold(x, y):
    # The folded-over flap: the triangle between the cut and the corner it came from.
    inner_x, inner_y = RIGHT - FOLD_SIZE, BOTTOM - FOLD_SIZE
    return x >= inner_x and y >= inner_y and x + y <= RIGHT + BOTTOM - FOLD_SIZE


def in_line(x, y):
    return any(in_rounded_rect(x, y, l, t, r, b, (b - t) / 2) for l, t, r, b in LINES)


def pixel(px, py):
    coverage = {"body": 0, "fold": 0, "line": 0}
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = px + (sx + 0.5) / SAMPLES
            y = py + (sy + 0.5) / SAMPLES
            if in_fold(x, y):
                coverage["fold"] += 1
            elif in_body(x, y):
                coverage["line" if in_line(x, y) else "body"] += 1
    total = SAMPLES * SAMPLES
    covered = sum(coverage.values())
    if covered == 0:
        return (0, 0, 0, 0)
    mixed = [sum(c[i] * coverage[k] for k, c in (("body", TEAL), ("fold", FOLD), ("line", WHITE)))
             / covered for i in range(3)]
    return tuple(round(v) for v in mixed) + (round(255 * covered / total),)


def png(rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico(image):
    # One entry; 0 stands for 256 in the width and height bytes.
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


def main():
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    image = png(rows)
    with open(sys.argv[1], "wb") as out:
        out.write(ico(image))
    if len(sys.argv) > 2:
        with open(sys.argv[2], "wb") as out:
            out.write(image)


if __name__ == "__main__":
    main()
