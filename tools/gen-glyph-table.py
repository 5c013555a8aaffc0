#!/usr/bin/env python3
"""Writes the page's glyph table (glyphs.js) and its notices (NOTICES.txt):
the 9 by 16 pixel glyph of each of the 256 codes of code page 437, drawn from
an 8 by 16 bitmap font, and that font's copyright and licence.

The character of each code comes from the program's own code page table: the
command after "--" prints one line "CODE HEX-CODE-POINT" for every code.

The ninth pixel column is the one a PC's text mode adds: the line-drawing codes
0xC0 to 0xDF repeat their eighth column there, so horizontal lines run on into
the next cell; every other glyph is blank in it. Codes 0, 32 and 255 are blank.

usage: tools/gen-glyph-table.py FONT.pcf[.gz] FONT-COPYRIGHT OUT-DIR -- COMMAND...
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pcf_font import PcfFont  # noqa: E402

WIDTH, HEIGHT = 9, 16
BLANK_CODES = (0, 32, 255)
LINE_DRAWING = range(0xC0, 0xE0)
# The derived font may not carry the name its source reserves.
FONT_NAME = "Tasvenko Cells 9x16"


def code_points(command):
    lines = subprocess.run(command, check=True, capture_output=True, text=True).stdout.split()
    table = {int(code): int(point, 16) for code, point in zip(lines[0::2], lines[1::2])}
    if sorted(table) != list(range(256)):
        sys.exit("gen-glyph-table: the code page command must print all 256 codes")
    return table


def glyph(font, code, code_point):
    if code in BLANK_CODES:
        return [[0] * WIDTH for _ in range(HEIGHT)]
    if not font.has(code):
        sys.exit(f"gen-glyph-table: the font has no glyph for code {code} (U+{code_point:04X})")
    rows = font.cell_rows(code, WIDTH - 1)
    for row in rows:
        row.append(row[-1] if code in LINE_DRAWING else 0)
    return rows


def glyph_table_js(font_file, glyphs):
    lines = [", ".join(f"0x{int(''.join(map(str, row)), 2):03x}" for row in rows) for rows in glyphs]
    return (
        "'use strict';\n"
        f"// Written by tools/gen-glyph-table.py from {os.path.basename(font_file)}.\n"
        f"// The glyphs of code page 437 in the font \"{FONT_NAME}\" (see NOTICES.txt):\n"
        f"// a line for each code from 0 to 255, its {HEIGHT} rows of {WIDTH} pixels from the top,\n"
        "// each row with the leftmost pixel in the highest of nine bits.\n"
        "window.tasvenkoGlyphs = new Uint16Array([\n" + ",\n".join(f"  {line}" for line in lines) + "]);\n"
    )


def notices(font_file, copyright_text):
    # The font's own part of the package's copyright file ends at the first
    # rule of '=' (what follows is about other files of the package).
    licence = copyright_text.split("\n=====")[0].rstrip() + "\n"
    return (
        "Notices for the tasvenko page\n"
        "=============================\n\n"
        "The grid's glyphs (the glyph table in index.html) are the font\n"
        f'"{FONT_NAME}", a Modified Version of Terminus Font\n'
        f"({os.path.basename(font_file)}): its glyphs for the characters of code\n"
        "page 437 in cells of 9 by 16 pixels. It is distributed under the SIL\n"
        "Open Font License, Version 1.1, as below.\n\n"
        "----------------------------------------------------------------------\n\n" + licence
    )


def main(argv):
    if len(argv) < 5 or argv[3] != "--":
        sys.exit(__doc__.strip().splitlines()[-1])
    font_file, copyright_file, out_dir, command = argv[0], argv[1], argv[2], argv[4:]
    points = code_points(command)
    font = PcfFont(font_file, [points[code] for code in range(256)])
    if font.cell_height != HEIGHT:
        sys.exit(f"gen-glyph-table: {font_file} is {font.cell_height} pixels high, not {HEIGHT}")
    glyphs = [glyph(font, code, points[code]) for code in range(256)]
    with open(os.path.join(out_dir, "glyphs.js"), "w", encoding="utf-8") as out:
        out.write(glyph_table_js(font_file, glyphs))
    with open(copyright_file, encoding="utf-8") as source:
        text = notices(font_file, source.read())
    with open(os.path.join(out_dir, "NOTICES.txt"), "w", encoding="utf-8") as out:
        out.write(text)


if __name__ == "__main__":
    main(sys.argv[1:])
