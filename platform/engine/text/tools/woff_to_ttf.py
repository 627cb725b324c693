#!/usr/bin/python3
"""Unpacks a WOFF font into a plain OpenType file that the engine's font reader loads."""
import sys

from fontTools.ttLib import TTFont

if len(sys.argv) != 3:
    raise SystemExit("usage: woff_to_ttf.py <input.woff> <output.ttf>")
font = TTFont(sys.argv[1])
font.flavor = None
font.save(sys.argv[2], reorderTables=False)
