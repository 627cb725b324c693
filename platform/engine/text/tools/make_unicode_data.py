#!/usr/bin/python3
"""Writes the engine's Unicode data file (icudtl.dat) from the Unicode Character Database.

The file holds the line-break class of every code point (already resolved as line breaking
rule LB1 asks, so the engine never sees AI, SG, XX, SA or CJ) and the simple lower- and upper-case
mappings, each as a two-stage table so a look-up is two array reads.

Layout (all integers little-endian):
  magic "JWUD", u32 version
  u32 length of the class-name list, then the names, blank-separated (ASCII); a class's number
      is its position in that list, and the engine checks the list against its own
  u32 stage-1 length (0x1100), u16 stage-1 of line-break blocks, u32 block count, u8 blocks
  u16 stage-1 of case blocks, u32 block count, u16 blocks (index into the case pairs),
  u32 pair count, pairs of i32 (lower delta, upper delta)
Each block covers 256 code points. A line-break byte is the class number in its low 6 bits;
bit 6 marks an East Asian wide opening or closing punctuation mark (rule LB30 treats those apart).
"""
import argparse
import re
import struct

# Keep in the order of jw::text::LineBreakClass.
CLASSES = ("BK CR LF NL SP ZW ZWJ CM WJ GL BA BB B2 HY CB CL CP EX IN NS OP QU IS NU PO PR SY "
           "AL HL ID EB EM H2 H3 JL JV JT RI").split()
EAST_ASIAN_WIDE_FLAG = 0x40
CODE_POINTS = 0x110000
BLOCK = 256


def ranges(path):
    """Yields (first, last, fields) for every data line of a UCD file with ranged first fields."""
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = [x.strip() for x in line.split(";")]
            first, _, last = fields[0].partition("..")
            yield int(first, 16), int(last or first, 16), fields[1:]


def general_categories(path):
    cats = [None] * CODE_POINTS
    upper = {}
    lower = {}
    range_start = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            cp = int(fields[0], 16)
            name, cat = fields[1], fields[2]
            if name.endswith(", First>"):
                range_start = cp
                continue
            if name.endswith(", Last>"):
                for c in range(range_start, cp + 1):
                    cats[c] = cat
                continue
            cats[cp] = cat
            if fields[12]:
                upper[cp] = int(fields[12], 16)
            if fields[13]:
                lower[cp] = int(fields[13], 16)
    return cats, upper, lower


def line_break_classes(args, cats):
    raw = ["XX"] * CODE_POINTS
    for first, last, fields in ranges(args.line_break):
        for c in range(first, last + 1):
            raw[c] = fields[0]
    wide = [False] * CODE_POINTS
    for first, last, fields in ranges(args.east_asian_width):
        if fields[0] in ("F", "W", "H"):
            for c in range(first, last + 1):
                wide[c] = True
    pictographic = [False] * CODE_POINTS
    for first, last, fields in ranges(args.emoji_data):
        if fields[0] == "Extended_Pictographic":
            for c in range(first, last + 1):
                pictographic[c] = True

    index = {name: i for i, name in enumerate(CLASSES)}
    out = bytearray(CODE_POINTS)
    for c in range(CODE_POINTS):
        cls = raw[c]
        if cls in ("AI", "SG", "XX"):
            cls = "AL"
        elif cls == "SA":
            cls = "CM" if cats[c] in ("Mn", "Mc") else "AL"
        elif cls == "CJ":
            cls = "NS"
        # Unassigned pictographs take an emoji modifier like emoji bases do.
        if pictographic[c] and cats[c] is None and cls == "ID":
            cls = "EB"
        value = index[cls]
        if cls in ("OP", "CP") and wide[c]:
            value |= EAST_ASIAN_WIDE_FLAG
        out[c] = value
    return out


def two_stage(values, encode):
    """Splits values into deduplicated blocks; returns (stage1 indices, concatenated blocks)."""
    blocks = {}
    stage1 = []
    data = bytearray()
    for start in range(0, CODE_POINTS, BLOCK):
        block = encode(values[start:start + BLOCK])
        if block not in blocks:
            blocks[block] = len(blocks)
            data += block
        stage1.append(blocks[block])
    return stage1, len(blocks), bytes(data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--unicode-data", required=True)
    parser.add_argument("--line-break", required=True)
    parser.add_argument("--east-asian-width", required=True)
    parser.add_argument("--emoji-data", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    cats, upper, lower = general_categories(args.unicode_data)
    breaks = line_break_classes(args, cats)

    pairs = {(0, 0): 0}
    case_index = [0] * CODE_POINTS
    for c in set(upper) | set(lower):
        pair = (lower.get(c, c) - c, upper.get(c, c) - c)
        case_index[c] = pairs.setdefault(pair, len(pairs))
    if len(pairs) > 0xFFFF:
        raise SystemExit("too many distinct case mappings")

    out = bytearray(b"JWUD")
    out += struct.pack("<I", 1)
    names = " ".join(CLASSES).encode("ascii")
    out += struct.pack("<I", len(names)) + names
    out += struct.pack("<I", CODE_POINTS // BLOCK)

    stage1, count, blocks = two_stage(breaks, bytes)
    out += struct.pack("<%dH" % len(stage1), *stage1)
    out += struct.pack("<I", count) + blocks

    stage1, count, blocks = two_stage(case_index, lambda v: struct.pack("<%dH" % len(v), *v))
    out += struct.pack("<%dH" % len(stage1), *stage1)
    out += struct.pack("<I", count) + blocks

    ordered = sorted(pairs.items(), key=lambda kv: kv[1])
    out += struct.pack("<I", len(ordered))
    for (lo, up), _ in ordered:
        out += struct.pack("<ii", lo, up)

    with open(args.output, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
