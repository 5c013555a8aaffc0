#!/usr/bin/env python3
"""Reads the Windows program's resources back from its PE file and checks them:
the fixed and the string version information carry the project's version, the
manifest is XML asking for no elevation, the icon group holds its four sizes;
and the file carries no symbols and names neither the source nor the build
folder.

usage: check_windows_resources.py PROGRAM.exe VERSION SOURCE_DIR BUILD_DIR
"""
import struct
import sys
import xml.etree.ElementTree as ElementTree

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


class PeFile:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[:2] != b"MZ" or data[pe:pe + 4] != b"PE\0\0":
            sys.exit("not a PE file")
        (self.sections_count, self.symbol_table, self.symbols_count,
         optional_size) = struct.unpack_from("<2xH4xIIH", data, pe + 4)
        optional = pe + 24
        if struct.unpack_from("<H", data, optional)[0] != 0x20B:
            sys.exit("not a 64-bit PE file")
        # The data directories start at 112 in a PE32+ header; the resources are the third.
        self.resource_rva = struct.unpack_from("<I", data, optional + 112 + 2 * 8)[0]
        table = optional + optional_size
        self.sections = []
        for index in range(self.sections_count):
            name, size, rva, _, offset = struct.unpack_from("<8sIIII", data, table + 40 * index)
            self.sections.append((name.rstrip(b"\0").decode("latin-1"), rva, size, offset))

    def at(self, rva):
        for _, start, size, offset in self.sections:
            if start <= rva < start + size:
                return offset + rva - start
        sys.exit(f"RVA {rva:#x} is in no section")

    def resources(self):
        """{type: {id: bytes}} of the resource tree (type, id, language)."""
        base = self.at(self.resource_rva)

        def entries(directory):
            named, numbered = struct.unpack_from("<12xHH", self.data, base + directory)
            for index in range(named + numbered):
                key, target = struct.unpack_from("<II", self.data, base + directory + 16 + 8 * index)
                yield key, target & 0x7FFFFFFF

        tree = {}
        for kind, names in entries(0):
            for name, languages in entries(names):
                for _, leaf in entries(languages):
                    rva, size = struct.unpack_from("<II", self.data, base + leaf)
                    start = self.at(rva)
                    tree.setdefault(kind, {})[name] = self.data[start:start + size]
        return tree


def version_nodes(data, start=0):
    """The nodes of a version resource: (key, value bytes, children's nodes)."""
    length, value_length, is_text = struct.unpack_from("<HHH", data, start)
    key_end = data.index(b"\0\0", start + 6)
    while (key_end - start) % 2:
        key_end = data.index(b"\0\0", key_end + 1)
    key = data[start + 6:key_end].decode("utf-16-le")
    value_start = (key_end + 2 + 3) & ~3
    value_end = value_start + value_length * (2 if is_text else 1)
    children = []
    child = (value_end + 3) & ~3
    while child < start + length:
        node = version_nodes(data, child)
        children.append(node)
        child = (child + struct.unpack_from("<H", data, child)[0] + 3) & ~3
    return key, data[value_start:value_end], children


def strings_of(node):
    key, value, children = node
    found = {key: value.decode("utf-16-le").rstrip("\0")} if not children and value else {}
    for child in children:
        found.update(strings_of(child))
    return found


def check_version(resource, version):
    key, fixed, children = version_nodes(resource)
    check(key == "VS_VERSION_INFO", f"version resource named {key!r}")
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    check(signature == 0xFEEF04BD, f"no VS_FIXEDFILEINFO (signature {signature:#x})")
    major, minor, patch = (int(part) for part in version.split("."))
    wanted = ((major << 16) | minor, patch << 16)
    check((file_ms, file_ls) == wanted, f"file version {file_ms:#x} {file_ls:#x}, wanted {version}")
    check((product_ms, product_ls) == wanted,
          f"product version {product_ms:#x} {product_ls:#x}, wanted {version}")
    strings = {}
    for child in children:
        strings.update(strings_of(child))
    for name, wanted_text in (("ProductName", "tasvenko"), ("FileVersion", version),
                              ("ProductVersion", version), ("OriginalFilename", "tasvenko.exe")):
        check(strings.get(name) == wanted_text, f"{name} is {strings.get(name)!r}, wanted {wanted_text!r}")
    check(strings.get("LegalCopyright", "").startswith("Copyright (c) "),
          f"LegalCopyright is {strings.get('LegalCopyright')!r}")
    check(strings.get("FileDescription"), "no FileDescription")


def check_manifest(resource):
    root = ElementTree.fromstring(resource)
    asm1, asm3 = "{urn:schemas-microsoft-com:asm.v1}", "{urn:schemas-microsoft-com:asm.v3}"
    check(root.tag == asm1 + "assembly", f"manifest root {root.tag}")
    levels = [element.get("level") for element in root.iter(asm3 + "requestedExecutionLevel")]
    check(levels == ["asInvoker"], f"execution levels {levels}")
    windows10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
    systems = [element.get("Id") for element in root.iter()
               if element.tag.endswith("}supportedOS")]
    check(windows10 in systems, f"supported systems {systems}")


def check_icons(tree):
    groups = tree.get(RT_GROUP_ICON, {})
    check(len(groups) == 1, f"{len(groups)} icon groups")
    for group in groups.values():
        _, kind, count = struct.unpack_from("<HHH", group)
        check(kind == 1, f"icon group of type {kind}")
        sizes = []
        for index in range(count):
            width, *_, icon_id = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * index)
            size = width or 256
            sizes.append(size)
            image = tree.get(RT_ICON, {}).get(icon_id, b"")
            # The large picture is a PNG, the others bitmaps of colour and mask
            # rows (twice the height).
            if size == 256:
                check(image.startswith(b"\x89PNG\r\n\x1a\n") and
                      struct.unpack_from(">II", image, 16) == (256, 256),
                      f"icon {icon_id} is not a PNG of 256 px")
            else:
                header = struct.unpack_from("<Iii", image) if len(image) >= 12 else None
                check(header == (40, size, 2 * size), f"icon {icon_id} is not a bitmap of {size} px")
        check(sizes == [16, 32, 48, 256], f"icon sizes {sizes}")


def main(program, version, source_dir, build_dir):
    with open(program, "rb") as file:
        data = file.read()
    pe = PeFile(data)
    check(pe.symbol_table == 0 and pe.symbols_count == 0, f"{pe.symbols_count} symbols")
    long_names = [name for name, *_ in pe.sections if name.startswith("/")]
    check(not long_names, f"debug sections (long names) {long_names}")
    for folder in (source_dir, build_dir):
        check(folder.encode() not in data, f"the program names {folder}")
    tree = pe.resources()
    for kind, what in ((RT_VERSION, "version"), (RT_MANIFEST, "manifest")):
        check(list(tree.get(kind, {})) == [1], f"the {what} is not resource 1: {list(tree.get(kind, {}))}")
    if 1 in tree.get(RT_VERSION, {}):
        check_version(tree[RT_VERSION][1], version)
    if 1 in tree.get(RT_MANIFEST, {}):
        check_manifest(tree[RT_MANIFEST][1])
    check_icons(tree)
    for failure in failures:
        print(f"{program}: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__.split("usage: ")[1])
    sys.exit(main(*sys.argv[1:]))
