"""Reads the glyphs of an X11 bitmap font in the Portable Compiled Format (PCF,
optionally gzipped) as rows of pixels in the font's character cell.

Only the tables a cell font needs are read: the accelerators (the font's
ascent and descent, which make the cell's height), the metrics (where each
glyph's bitmap stands in the cell), the bitmaps and the encodings (Unicode code
point to glyph, for fonts encoded in ISO 10646).
"""
import gzip
import struct

PCF_ACCELERATORS = 1 << 1
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BDF_ACCELERATORS = 1 << 8

# The bits of a table's format word.
COMPRESSED_METRICS = 0x100
BYTE_ORDER_MSB = 1 << 2
BIT_ORDER_MSB = 1 << 3
NO_GLYPH = 0xFFFF


class PcfFont:
    def __init__(self, path):
        opener = gzip.open if path.endswith(".gz") else open
        with opener(path, "rb") as file:
            self.data = file.read()
        if self.data[:4] != b"\x01fcp":
            raise ValueError(f"{path}: not a PCF font")
        (count,) = struct.unpack_from("<i", self.data, 4)
        self.tables = {}
        for i in range(count):
            kind, _, _, offset = struct.unpack_from("<4i", self.data, 8 + 16 * i)
            self.tables[kind] = offset
        self.ascent, self.descent = self._read_accelerators()
        self.metrics = self._read_metrics()
        self.bitmaps = self._read_bitmaps()
        self.glyph_of_code_point = self._read_encodings()

    def _table(self, kind):
        if kind not in self.tables:
            raise ValueError(f"the font has no table {kind:#x}")
        offset = self.tables[kind]
        (format_word,) = struct.unpack_from("<i", self.data, offset)
        order = ">" if format_word & BYTE_ORDER_MSB else "<"
        return format_word, order, offset + 4

    def _read_accelerators(self):
        kind = PCF_BDF_ACCELERATORS if PCF_BDF_ACCELERATORS in self.tables else PCF_ACCELERATORS
        _, order, at = self._table(kind)
        # Eight one-byte flags and padding come before the ascent and descent.
        return struct.unpack_from(order + "ii", self.data, at + 8)

    # (left side bearing, width, ascent, descent) of each glyph.
    def _read_metrics(self):
        format_word, order, at = self._table(PCF_METRICS)
        metrics = []
        if format_word & COMPRESSED_METRICS:
            (count,) = struct.unpack_from(order + "h", self.data, at)
            for i in range(count):
                left, right, _, ascent, descent = (b - 0x80 for b in self.data[at + 2 + 5 * i : at + 7 + 5 * i])
                metrics.append((left, right - left, ascent, descent))
        else:
            (count,) = struct.unpack_from(order + "i", self.data, at)
            for i in range(count):
                left, right, _, ascent, descent, _ = struct.unpack_from(order + "6h", self.data, at + 4 + 12 * i)
                metrics.append((left, right - left, ascent, descent))
        return metrics

    # The bytes of each glyph's bitmap, every row padded to the table's
    # padding, bits and bytes turned most significant first.
    def _read_bitmaps(self):
        format_word, order, at = self._table(PCF_BITMAPS)
        (count,) = struct.unpack_from(order + "i", self.data, at)
        offsets = struct.unpack_from(f"{order}{count}i", self.data, at + 4)
        sizes = struct.unpack_from(order + "4i", self.data, at + 4 + 4 * count)
        start = at + 4 + 4 * count + 16
        data = bytearray(self.data[start : start + sizes[format_word & 3]])
        if not format_word & BIT_ORDER_MSB:
            data = bytearray(int(f"{b:08b}"[::-1], 2) for b in data)
        unit = 1 << ((format_word >> 4) & 3)
        if unit > 1 and bool(format_word & BYTE_ORDER_MSB) != bool(format_word & BIT_ORDER_MSB):
            for i in range(0, len(data), unit):
                data[i : i + unit] = data[i : i + unit][::-1]
        self.row_padding = 1 << (format_word & 3)
        ends = list(offsets[1:]) + [len(data)]
        return [bytes(data[begin:end]) for begin, end in zip(offsets, ends)]

    def _read_encodings(self):
        _, order, at = self._table(PCF_BDF_ENCODINGS)
        first_column, last_column, first_row, last_row, _ = struct.unpack_from(order + "5h", self.data, at)
        columns = last_column - first_column + 1
        count = columns * (last_row - first_row + 1)
        indices = struct.unpack_from(f"{order}{count}H", self.data, at + 10)
        glyphs = {}
        for i, glyph in enumerate(indices):
            if glyph != NO_GLYPH:
                glyphs[((first_row + i // columns) << 8) | (first_column + i % columns)] = glyph
        return glyphs

    @property
    def cell_height(self):
        return self.ascent + self.descent

    def has(self, code_point):
        return code_point in self.glyph_of_code_point

    def cell_rows(self, code_point, width):
        """The glyph of a code point in a cell `width` pixels wide and the
        font's height: a list of rows, each a list of 0 and 1 from the left."""
        glyph = self.glyph_of_code_point[code_point]
        left, glyph_width, ascent, descent = self.metrics[glyph]
        bitmap = self.bitmaps[glyph]
        stride = -(-((glyph_width + 7) // 8) // self.row_padding) * self.row_padding
        rows = [[0] * width for _ in range(self.cell_height)]
        for y in range(ascent + descent):
            cell_y = self.ascent - ascent + y
            for x in range(glyph_width):
                cell_x = left + x
                if (bitmap[y * stride + x // 8] >> (7 - x % 8)) & 1:
                    if not (0 <= cell_y < self.cell_height and 0 <= cell_x < width):
                        raise ValueError(f"glyph U+{code_point:04X} reaches outside the cell")
                    rows[cell_y][cell_x] = 1
        return rows
