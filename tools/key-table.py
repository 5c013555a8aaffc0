#!/usr/bin/env python3
"""The line editor's key table, from its one source, doc/keys.tsv.

Renders the table as Markdown (README.md), as tagged paragraphs for the manual
page (doc/tasvenko.1.in) or as plain text (a README.txt), and writes or checks the two
copies between their markers.

usage: tools/key-table.py --check     the copies in README.md and doc/tasvenko.1.in
                                      are the table of doc/keys.tsv (make lint)
       tools/key-table.py --write     rewrites those two copies
       tools/key-table.py --markdown | --groff | --text [WIDTH]
                                      prints one rendering
"""
import difflib
import os
import sys
import textwrap

root = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
source = "doc/keys.tsv"
insert_words = {"ends": "ends it", "switches": "switches", "keeps": ""}


def read_keys():
    rows = []
    with open(os.path.join(root, source), encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != 3 or not all(fields) or fields[2] not in insert_words:
                sys.exit(f"{source}:{number}: want keys, effect and one of "
                         f"{', '.join(insert_words)}, separated by tabs: {line!r}")
            rows.append((fields[0], fields[1], insert_words[fields[2]]))
    return rows


def markdown(rows):
    def escape(text):
        return "".join("\\" + c if c in "\\`*_|<[" else c for c in text)
    lines = ["| Key | Effect | Insert mode |", "|---|---|---|"]
    lines += [f"| {escape(keys)} | {escape(effect)} | {insert} |" for keys, effect, insert in rows]
    return lines


def groff(rows):
    """A tagged paragraph per row: it renders under man and plain groff alike."""
    def escape(text):
        text = text.replace("\\", "\\e")
        # A line that starts with a dot or a quote would be a request.
        return "\\&" + text if text[:1] in ".'" else text
    insert_notes = {"ends it": " (ends insert mode)", "switches": "", "": ""}
    lines = []
    for keys, effect, insert in rows:
        lines += [".TP", ".B " + escape(keys), escape(effect + insert_notes[insert])]
    return lines


def text(rows, width=79):
    key_width, insert_width = 23, len("Insert mode")
    effect_width = width - key_width - insert_width - 4
    lines = [f"{'Key':<{key_width}}  {'Effect':<{effect_width}}  Insert mode"]
    for keys, effect, insert in rows:
        left = textwrap.wrap(keys, key_width)
        middle = textwrap.wrap(effect, effect_width)
        for i in range(max(len(left), len(middle))):
            line = (f"{left[i] if i < len(left) else '':<{key_width}}  "
                    f"{middle[i] if i < len(middle) else '':<{effect_width}}  "
                    f"{insert if i == 0 else ''}")
            lines.append(line.rstrip())
    return lines


# Each copy: its file, its markers (whole lines) and its rendering.
copies = [
    ("README.md", "<!-- The key table: generated from doc/keys.tsv by tools/key-table.py -->",
     "<!-- End of the key table -->", markdown),
    ("doc/tasvenko.1.in", '.\\" The key table: generated from doc/keys.tsv by tools/key-table.py',
     '.\\" End of the key table', groff),
]


def split_copy(path, begin, end):
    lines = open(os.path.join(root, path), encoding="utf-8").read().split("\n")
    if lines.count(begin) != 1 or lines.count(end) != 1 or lines.index(begin) > lines.index(end):
        sys.exit(f"key-table: {path} needs one line {begin!r} and, after it, one line {end!r}")
    first, last = lines.index(begin) + 1, lines.index(end)
    return lines[:first], lines[first:last], lines[last:]


def main(arguments):
    rows = read_keys()
    if arguments[:1] in (["--markdown"], ["--groff"]):
        print("\n".join((markdown if arguments[0] == "--markdown" else groff)(rows)))
        return 0
    if arguments[:1] == ["--text"]:
        print("\n".join(text(rows, int(arguments[1]) if len(arguments) > 1 else 79)))
        return 0
    if arguments not in (["--check"], ["--write"]):
        sys.exit(__doc__)
    stale = 0
    for path, begin, end, render in copies:
        before, table, after = split_copy(path, begin, end)
        wanted = render(rows)
        if table == wanted:
            continue
        if arguments[0] == "--write":
            with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                out.write("\n".join(before + wanted + after))
            print(f"key-table: wrote the key table of {path}")
            continue
        stale += 1
        sys.stdout.writelines(difflib.unified_diff(
            [line + "\n" for line in table], [line + "\n" for line in wanted],
            f"{path} (as it is)", f"{path} (from {source})"))
    if stale:
        print(f"key-table: {stale} copy(ies) differ from {source}; "
              "edit the table there and run tools/key-table.py --write")
        return 1
    if arguments[0] == "--check":
        print(f"key-table: README.md and doc/tasvenko.1.in hold the key table of {source}")
    return 0


sys.exit(main(sys.argv[1:]))
