#!/usr/bin/env python3
"""The release tools against a small package database of their own
(DPKG_ADMINDIR) and a stand-in for cmake: which packages a build records, a
build folder made anew when one of them changes version, and two releases
compared by file and by package.

usage: tests/scripts/release_tools_test.py
"""
import os
import shutil
import subprocess
import tempfile
import textwrap
import unittest

TREE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# name, version, status, extra fields: a compiler that needs a C++ library
# (or another one, not installed), which needs the C library's headers; a
# linker met through a virtual package; an essential shell; a package nothing
# needs; one removed, whose name an alternative gives first.
PACKAGES = [
    ("g++-x", "12.2", "install ok installed", "Depends: libstdc++-dev (>= 12) | libc++-dev, removed-one | c-linker"),
    ("libstdc++-dev", "12.2", "install ok installed", "Depends: libc6-dev (>= 2.36)"),
    ("libc6-dev", "2.36-9+deb12u9", "install ok installed", "Depends: libc6 (= 2.36-9+deb12u9)"),
    ("libc6", "2.36-9+deb12u9", "install ok installed", ""),
    ("binutils", "2.40-2", "install ok installed", "Provides: c-linker"),
    ("dash", "0.5.12-2", "install ok installed", "Essential: yes\nPre-Depends: libc6 (>= 2.34)"),
    ("unrelated", "1.0", "install ok installed", "Depends: libc6"),
    ("removed-one", "3.0", "deinstall ok config-files", ""),
]


class ReleaseTools(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="release-tools-test.")
        self.addCleanup(shutil.rmtree, self.tmp)
        self.admin = os.path.join(self.tmp, "dpkg")
        os.makedirs(os.path.join(self.admin, "info"))
        os.makedirs(os.path.join(self.admin, "updates"))
        # The compiler is a file of package g++-x; the other tool is in no package.
        self.compiler = self.write("bin/g++", "compiler\n")
        with open(os.path.join(self.admin, "info", "g++-x.list"), "w") as listing:
            listing.write(f"{os.path.dirname(self.compiler)}\n{self.compiler}\n")
        self.outside = self.write("bin/outside-tool", "#!/bin/sh\necho 'outside-tool 4.5'\n", mode=0o755)
        self.set_libc_version("2.36-9+deb12u9")
        self.env = dict(os.environ, DPKG_ADMINDIR=self.admin)

    def write(self, name, text, mode=0o644):
        path = os.path.join(self.tmp, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as file:
            file.write(text)
        os.chmod(path, mode)
        return path

    def set_libc_version(self, version):
        entries = []
        for name, package_version, status, extra in PACKAGES:
            if name.startswith("libc6"):
                package_version = version
                extra = extra.replace("2.36-9+deb12u9", version)
            entries.append(f"Package: {name}\nStatus: {status}\nMaintainer: nobody <n@example.org>\n"
                           f"Architecture: amd64\nVersion: {package_version}\n"
                           + (extra + "\n" if extra else "") + f"Description: {name}\n")
        with open(os.path.join(self.admin, "status"), "w") as status_file:
            status_file.write("\n".join(entries))

    def run_tool(self, *args, cwd=TREE, env=None):
        return subprocess.run(list(args), cwd=cwd, env=env or self.env, text=True,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def test_the_packages_of_a_build_are_its_tools_and_all_they_need(self):
        result = self.run_tool(os.path.join(TREE, "tools/release-packages"), self.compiler, self.outside)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.splitlines(), [
            "binutils (= 2.40-2)",
            "dash (= 0.5.12-2)",
            "g++-x (= 12.2)",
            "libc6 (= 2.36-9+deb12u9)",
            "libc6-dev (= 2.36-9+deb12u9)",
            "libstdc++-dev (= 12.2)",
            f"{self.outside}: outside-tool 4.5",
        ])

    def make_flavour_tree(self):
        """A tree with the flavour script and a cmake stand-in that, as with a
        toolchain file, names the compiler in CMakeFiles/ and other tools in the
        cache; its build, like an incremental one, keeps a program already
        built, which says which C library and compiler made it."""
        tree = os.path.join(self.tmp, "tree")
        os.makedirs(os.path.join(tree, "tools"))
        for tool in ("release-flavour", "release-packages", "release-lintian"):
            shutil.copy(os.path.join(TREE, "tools", tool), os.path.join(tree, "tools"))
        fake_cmake = self.write("bin/cmake", textwrap.dedent(f"""\
            #!/bin/sh
            if [ "$1" = --preset ]; then
              folder=build-release/${{2#release-}}
              mkdir -p "$folder/CMakeFiles/3.25.1"
              echo "CMAKE_MAKE_PROGRAM:FILEPATH={self.outside}" >"$folder/CMakeCache.txt"
              compiler=${{FAKE_CXX:-{self.compiler}}}
              echo "set(CMAKE_CXX_COMPILER '$compiler')" | tr "'" '"' >"$folder/CMakeFiles/3.25.1/CMakeCXXCompiler.cmake"
            else
              folder=build-release/${{3#release-}}
              compiler=$(cut -d'"' -f2 "$folder/CMakeFiles/3.25.1/CMakeCXXCompiler.cmake")
              [ -f "$folder/program" ] || echo "$(dpkg-query -W -f '${{Version}}' libc6-dev) $compiler" >"$folder/program"
            fi
            """), mode=0o755)
        return tree, dict(self.env, CMAKE=fake_cmake)

    def build_flavour(self, tree, env):
        result = self.run_tool(os.path.join(tree, "tools/release-flavour"), "x86_64", "1.0.0", cwd=tree, env=env)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        with open(os.path.join(tree, "build-release/x86_64/program")) as program:
            return program.read().strip(), result.stdout

    def test_a_folder_is_made_anew_when_a_package_it_recorded_changes(self):
        tree, env = self.make_flavour_tree()
        self.assertEqual(self.build_flavour(tree, env)[0], f"2.36-9+deb12u9 {self.compiler}")
        with open(os.path.join(tree, "build-release/x86_64/packages")) as recorded:
            self.assertIn(f"{self.outside}: outside-tool 4.5\n", recorded.read())
        program = os.path.join(tree, "build-release/x86_64/program")
        built = os.stat(program).st_ino
        # Nothing changed: the folder and its program are kept.
        self.assertEqual(self.build_flavour(tree, env), (f"2.36-9+deb12u9 {self.compiler}", ""))
        self.assertEqual(os.stat(program).st_ino, built)
        # The C library moved by one point release: the program is linked anew.
        self.set_libc_version("2.36-9+deb12u10")
        linked, said = self.build_flavour(tree, env)
        self.assertEqual(linked, f"2.36-9+deb12u10 {self.compiler}")
        self.assertIn("build-release/x86_64 made anew", said)
        self.assertIn("was libc6-dev (= 2.36-9+deb12u9)", said)
        self.assertIn("now libc6-dev (= 2.36-9+deb12u10)", said)
        # The configuration found another compiler, in no package.
        other = self.write("bin/other-g++", "#!/bin/sh\necho 'other-g++ 1'\n", mode=0o755)
        linked, said = self.build_flavour(tree, dict(env, FAKE_CXX=other))
        self.assertEqual(linked, f"2.36-9+deb12u10 {other}")
        self.assertIn(f"now {other}: other-g++ 1", said)
        # A folder from before packages were recorded is made anew too.
        os.remove(os.path.join(tree, "build-release/x86_64/packages"))
        self.assertIn("does not say which packages built it", self.build_flavour(tree, env)[1])

    def make_dist(self, name, libc, tarball, extra=()):
        dist = os.path.join(self.tmp, name)
        os.makedirs(dist)
        files = {"tasvenko-1.0.0-linux-x86_64.tar.gz": tarball, "tasvenko-1.0.0-web.zip": "page\n",
                 "tasvenko-1.0.0.buildinfo": textwrap.dedent(f"""\
                     Format: 1.0
                     Source-Commit: 1b988d1
                     Source-Date-Epoch: 1798261164
                     Checksums-Sha256:
                      {"0" * 64} 8 tasvenko-1.0.0-linux-x86_64.tar.gz
                     Build-Tools-Outside-Packages:
                      /usr/local/bin/python3: Python 3.11.7
                     Installed-Build-Depends:
                      binutils (= 2.40-2),
                      libc6-dev (= {libc}),
                      zip (= 3.0-13)
                     """)}
        files.update({extra_name: "extra\n" for extra_name in extra})
        for file_name, text in files.items():
            with open(os.path.join(dist, file_name), "w") as file:
                file.write(text)
        return dist

    def test_two_releases_compared_name_the_differing_files_and_packages(self):
        compare = os.path.join(TREE, "tools/release-compare")
        first = self.make_dist("first", "2.36-9+deb12u9", "program\n")
        same = self.make_dist("same", "2.36-9+deb12u9", "program\n")
        other = self.make_dist("other", "2.36-9+deb12u10", "program linked anew\n", extra=["notes.txt"])
        result = self.run_tool(compare, first, same)
        self.assertEqual((result.returncode, result.stderr), (0, ""))

        result = self.run_tool(compare, first, other)
        self.assertEqual(result.returncode, 1)
        said = result.stderr
        self.assertIn(f"only in {other}: notes.txt", said)
        self.assertIn(f"tasvenko-1.0.0-linux-x86_64.tar.gz differs between {first} and {other}", said)
        self.assertIn(f"libc6-dev is 2.36-9+deb12u9 in {first} and 2.36-9+deb12u10 in {other}", said)
        self.assertNotIn("web.zip", said)
        self.assertNotIn("binutils", said)


if __name__ == "__main__":
    unittest.main()
