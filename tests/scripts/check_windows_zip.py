#!/usr/bin/env python3
"""Checks the Windows download: its three entries, the texts for Windows users
(CRLF line ends only, the version named, no Markdown links), and that packing
its contents again, from other files at another time and in another folder,
gives the same bytes.

usage: check_windows_zip.py ZIP VERSION EPOCH REPRODUCIBLE_ZIP_TOOL
"""
import os
import subprocess
import sys
import tempfile
import zipfile

ENTRIES = ["LICENSE.txt", "README.txt", "tasvenko.exe"]


def text_failures(name, text, version):
    found = []
    if text.replace(b"\r\n", b"").count(b"\n") or text.replace(b"\r\n", b"").count(b"\r"):
        found.append(f"{name} has line ends other than CRLF")
    if not text.endswith(b"\r\n"):
        found.append(f"{name} does not end with a line end")
    if b"](" in text:
        found.append(f"{name} has a Markdown link")
    if name == "README.txt" and f"tasvenko-{version}-win64.zip".encode() not in text:
        found.append(f"{name} does not name tasvenko-{version}-win64.zip")
    return found


def main(zip_path, version, epoch, tool):
    failures = []
    with zipfile.ZipFile(zip_path) as archive:
        names = archive.namelist()
        if names != ENTRIES:
            failures.append(f"entries {names}, wanted {ENTRIES}")
        contents = {name: archive.read(name) for name in names}
        modes = {info.filename: info.external_attr >> 16 for info in archive.infolist()}
    for name in ("README.txt", "LICENSE.txt"):
        failures += text_failures(name, contents.get(name, b""), version)
    if not contents.get("tasvenko.exe", b"").startswith(b"MZ"):
        failures.append("tasvenko.exe is not a Windows program")

    with tempfile.TemporaryDirectory(prefix="windows-zip-") as folder:
        stage = os.path.join(folder, "contents")
        os.mkdir(stage)
        for name, data in contents.items():
            path = os.path.join(stage, name)
            with open(path, "wb") as file:
                file.write(data)
            os.chmod(path, modes[name] & 0o777)
        again = os.path.join(folder, "again.zip")
        subprocess.run([tool, again, epoch, stage], check=True)
        with open(zip_path, "rb") as first, open(again, "rb") as second:
            if first.read() != second.read():
                failures.append("packing the same files again gives other bytes")

    for failure in failures:
        print(f"{zip_path}: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__.split("usage: ")[1])
    sys.exit(main(*sys.argv[1:]))
