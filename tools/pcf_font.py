"""Reads the glyphs of an X11 bitmap font in the Portable Compiled Format (PCF,
optionally gzipped) for the 256 codes of a code page, as rows of pixels in the
font's character cell.

Pillow reads the font. Its reader takes the glyphs of the 256 codes of a named
text encoding, so the code page, given as the code point of each code, is
registered as one.
"""
import codecs
import gzip
import itertools

from PIL import PcfFontFile

_code_page_numbers = itertools.count()


def _code_page_encoding(code_points):
    """Registers an encoding of the 256 codes and gives its name."""
    name = f"tasvenko_code_page_{next(_code_page_numbers)}"
    decoding = "".join(map(chr, code_points))
    encoding = codecs.charmap_build(decoding)
    info = codecs.CodecInfo(
        name=name,
        encode=lambda text, errors="strict": codecs.charmap_encode(text, errors, encoding),
        decode=lambda data, errors="strict": codecs.charmap_decode(data, errors, decoding),
    )
    codecs.register(lambda asked: info if asked == name else None)
    return name


class PcfFont:
    def __init__(self, path, code_points):
        if len(code_points) != 256:
            raise ValueError("a code page has 256 codes")
        opener = gzip.open if path.endswith(".gz") else open
        with opener(path, "rb") as file:
            font = PcfFontFile.PcfFontFile(file, charset_encoding=_code_page_encoding(code_points))
        # Each glyph's box is (left, top, right, bottom) from the origin on the
        # baseline, y growing downwards; the image holds the box's pixels.
        self.glyphs = {code: (glyph[1], glyph[3]) for code, glyph in enumerate(font.glyph) if glyph}
        boxes = [box for box, _ in self.glyphs.values()]
        # The cell is the box that holds every glyph: a cell font's full block fills it.
        self.ascent = -min((box[1] for box in boxes), default=0)
        self.cell_height = self.ascent + max((box[3] for box in boxes), default=0)

    def has(self, code):
        return code in self.glyphs

    def cell_rows(self, code, width):
        """The glyph of a code in a cell `width` pixels wide and the font's
        height: a list of rows, each a list of 0 and 1 from the left."""
        (left, top, _, _), image = self.glyphs[code]
        rows = [[0] * width for _ in range(self.cell_height)]
        for y in range(image.height):
            for x in range(image.width):
                if image.getpixel((x, y)):
                    if not 0 <= left + x < width:
                        raise ValueError(f"the glyph of code {code} reaches outside the cell")
                    rows[self.ascent + top + y][left + x] = 1
        return rows
