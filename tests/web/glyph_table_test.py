#!/usr/bin/env python3
"""The page's glyph table (glyphs.js) against its bitmap font: all 256 codes,
each the font's glyph of the code's character in the program's code page
table, with the ninth column a PC's text mode adds. A few glyphs are checked
against patterns known by heart as well, so a fault in the font reader the
generator and this test share cannot hide.

usage: glyph_table_test.py GLYPHS.JS FONT.pcf[.gz] -- CODE-PAGE-COMMAND...
"""
import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from pcf_font import PcfFont  # noqa: E402

GLYPHS_JS, FONT = sys.argv[1], sys.argv[2]
CODE_PAGE_COMMAND = sys.argv[4:]
FULL, EMPTY = "#" * 9, "." * 9


def glyph_table():
    with open(GLYPHS_JS, encoding="utf-8") as file:
        values = re.findall(r"0x([0-9a-f]{3})\b", file.read())
    rows = [f"{int(value, 16):09b}".replace("0", ".").replace("1", "#") for value in values]
    return [rows[16 * code : 16 * code + 16] for code in range(len(rows) // 16)]


def code_points():
    words = subprocess.run(CODE_PAGE_COMMAND, check=True, capture_output=True, text=True).stdout.split()
    return {int(code): int(point, 16) for code, point in zip(words[0::2], words[1::2])}


class GlyphTableTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.table = glyph_table()
        cls.points = code_points()
        cls.font = PcfFont(FONT, [cls.points[code] for code in sorted(cls.points)])

    def test_every_code_is_the_fonts_glyph_with_the_ninth_column(self):
        self.assertEqual(len(self.table), 256)
        self.assertEqual(sorted(self.points), list(range(256)))
        for code in range(256):
            with self.subTest(code=hex(code), character=f"U+{self.points[code]:04X}"):
                shown = self.table[code]
                self.assertEqual(len(shown), 16)
                if code in (0, 32, 255):
                    self.assertEqual(shown, [EMPTY] * 16)
                    continue
                source = ["".join("#" if bit else "." for bit in row) for row in self.font.cell_rows(code, 8)]
                self.assertEqual([row[:8] for row in shown], source)
                ninth = [row[8] for row in shown]
                self.assertEqual(ninth, [row[7] for row in source] if 0xC0 <= code <= 0xDF else ["."] * 16)
                self.assertTrue(any("#" in row for row in shown), "a visible glyph shows something")

    def test_known_glyphs(self):
        full_block = self.table[0xDB]
        self.assertEqual(full_block, [FULL] * 16)
        double_horizontal = self.table[0xCD]
        self.assertEqual(sum(row == FULL for row in double_horizontal), 2)
        self.assertEqual(sum(row == EMPTY for row in double_horizontal), 14)
        double_vertical = self.table[0xBA]
        self.assertEqual(len(set(double_vertical)), 1, "the same row from top to bottom")
        self.assertEqual(double_vertical[0].count("#"), 2)
        self.assertEqual(double_vertical[0][8], ".")
        lower_half, upper_half = self.table[0xDC], self.table[0xDF]
        self.assertEqual(lower_half, [EMPTY] * 8 + [FULL] * 8)
        self.assertEqual(upper_half, [FULL] * 8 + [EMPTY] * 8)
        left_half, right_half = self.table[0xDD], self.table[0xDE]
        self.assertEqual(set(left_half), {"####....."})
        self.assertEqual(set(right_half), {"....#####"})
        single_horizontal = self.table[0xC4]
        self.assertEqual(sum(row == FULL for row in single_horizontal), 1)
        letter_a = self.table[ord("A")]
        self.assertTrue(all(row[8] == "." for row in letter_a))
        self.assertEqual(letter_a[0], EMPTY, "a letter leaves the top row free")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
