# Front door of the build. CMake does the work, each kind of build from its
# preset in CMakePresets.json with a folder and cache of its own; every rule
# here calls presets and never configures a folder with other settings.
JOBS ?= $(shell nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)
PREFIX ?= /usr/local
CMAKE ?= cmake
CTEST ?= ctest
# How many compile jobs and tests at once, for every preset call; under make
# test, whose parts share one jobserver, builds take their jobs from it.
ifndef TASVENKO_IN_TEST_PARTS
export CMAKE_BUILD_PARALLEL_LEVEL := $(JOBS)
endif
export CTEST_PARALLEL_LEVEL := $(JOBS)
FUZZ_SECONDS ?= 60
# make test holds a short run of every fuzz target and the lint checks, so a
# regression cannot land.
TEST_FUZZ_SECONDS ?= 20
# The parts of make test besides the sanitized build (unit), the fuzz run and the
# lint: each is a target test-NAME with its own needs. SKIP="NAME ..." leaves parts
# out on purpose (on a machine that cannot build them); the last line of make
# test names what was left out. Nothing is ever left out otherwise.
# The CPUs of the parts cpu-NAME (cmake/linux-cpu.cmake has their compilers).
CPUS = aarch64 armhf i686 s390x riscv64
TEST_PARTS = libcxx windows web $(addprefix cpu-,$(CPUS)) release
SKIP ?=
# The browser page's port for make web-run.
WEB_PORT ?= 8080

.PHONY: all run test windows web web-run screenshots bench fuzz lint install deb release release-check clean deps-build deps-test deps-mingw deps-web-build deps-bench deps-fuzz deps-lint deps-deb
.PHONY: $(addprefix test-,$(TEST_PARTS)) $(addprefix deps-,$(TEST_PARTS)) test-unit test-fuzz test-lint
.PHONY: test-packages test-setup-native test-setup-web test-setup-node build-test-programs check

all: deps-build
	$(CMAKE) --workflow --preset release

run: all
	./build/tasvenko

# make test: every part side by side (tools/run-test-parts), within one budget
# of JOBS jobs, each part's log in TEST_LOGS/. The sanitized build's tests (the
# unit part) are all but those of the Windows program under Wine (the windows
# part runs those) and of the other CPUs' programs under qemu.
TEST_LOGS ?= build-logs
test: test-packages
	+@./tools/run-test-parts $(JOBS) $(TEST_LOGS) "$(SKIP)" unit $(TEST_PARTS) fuzz lint

# What make test does before its parts: the packages of every part that runs,
# in one call, before tools/run-test-parts (which needs python3) starts; then,
# as steps of their own, the sanitized build, which the unit,
# windows, web and qemu parts then only read, and the page, which the web part
# serves, with the page tests' node modules.
test-packages:
	$(if $(filter-out $(TEST_PARTS),$(SKIP)),$(error SKIP names no part of make test: $(filter-out $(TEST_PARTS),$(SKIP)) (the parts: $(TEST_PARTS))))
	@./tools/ensure-packages $(sort $(NEEDS_test) $(NEEDS_fuzz) $(NEEDS_lint) $(foreach part,$(filter-out $(SKIP),$(TEST_PARTS)),$(call needs,$(part))))
test-setup-native: build-test/CMakeCache.txt
	+$(CMAKE) --build --preset test
test-setup-web: web
test-setup-node: tests/web/node_modules/.installed

# The windows, web and qemu parts drive programs from the sanitized build,
# which make test built before them; a part run on its own builds it here.
build-test-programs: build-test/CMakeCache.txt
	+$(if $(TASVENKO_IN_TEST_PARTS),@true,$(CMAKE) --build --preset test)
build-test/CMakeCache.txt:
	$(CMAKE) --preset test

# A ctest run takes its jobs from make's jobserver when make test runs it.
CTEST_TOKENS = ./tools/with-job-tokens $(CTEST)
# The end-to-end cases of a label of build-test/, run from that label's own
# folder (build-test/ctest-LABEL), beside the unit part's ctest.
ctest_label = $(CTEST_TOKENS) --test-dir build-test/ctest-$1 -L '^$1$$' --output-on-failure --no-tests=error

test-unit: deps-test build-test-programs
	+$(CTEST_TOKENS) --preset test

# The loop while working: the sanitized build with its unit and end-to-end
# tests (make test's unit part) and the lint of the files changed since main.
# make test, every part, before a commit lands.
check: deps-test build-test/CMakeCache.txt
	+$(CMAKE) --build --preset test
	+$(CTEST) --preset test
	+$(MAKE) --no-print-directory lint LINT_CHANGED_SINCE=main

test-fuzz:
	+$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(TEST_FUZZ_SECONDS)

test-lint: lint

# The unit and end-to-end tests built with clang and libc++, as on macOS and the
# BSDs; GoogleTest is built from its sources for it.
test-libcxx: deps-libcxx
	+$(CMAKE) --preset libcxx
	+$(CMAKE) --build --preset libcxx
	+$(CTEST_TOKENS) --preset libcxx

# The Windows program and its unit tests, cross-compiled with MinGW-w64 and run
# under Wine; then that program's end-to-end tests under Wine, driven from the
# sanitized build.
test-windows: deps-windows build-test-programs
	+$(CMAKE) --preset windows
	+$(CMAKE) --build --preset windows
	+$(CTEST_TOKENS) --preset windows
	+$(call ctest_label,wine)

# The Windows download, from the same folder as the windows part's tests.
windows: deps-mingw
	$(CMAKE) --preset windows
	$(CMAKE) --build --preset windows-zip

# The browser page in three engines (headless Chromium, Firefox ESR, and
# WebKitGTK under Xvfb), every test file of tests/web in each, driven with
# keyboard events and compared with what the headless console shows
# (web_expectations prints it); and the unit tests that need no terminal built
# for the browser's target, run under node. puppeteer-core comes from the
# committed lock file.
test-web: deps-web web tests/web/node_modules/.installed build-test-programs
	+$(CMAKE) --preset web-test
	+$(CMAKE) --build --preset web-test
	+$(CTEST_TOKENS) --preset web-test
	+./tools/with-job-tokens ./tests/web/run-engines build-web build-test/web_expectations

# The program and its unit tests that need no terminal, built with Debian's
# cross compiler for another CPU and run under qemu-user: a byte order, a
# 32-bit size_t, x87 floating point or a long double of another width. On the
# CPUs of E2E_CPUS, that program's end-to-end tests under qemu follow, driven
# from the sanitized build.
E2E_CPUS = aarch64 s390x
$(addprefix test-cpu-,$(CPUS)): test-cpu-%: deps-cpu-%
	+$(CMAKE) --preset cpu-$*
	+$(CMAKE) --build --preset cpu-$*
	+$(CTEST_TOKENS) --preset cpu-$*
	+$(if $(filter $*,$(E2E_CPUS)),$(call ctest_label,qemu-$*))
$(addprefix test-cpu-,$(E2E_CPUS)): build-test-programs

# The Windows program is measured under Wine where MinGW-w64 and Wine are there.
bench: deps-bench deps-web web tests/web/node_modules/.installed
	$(CMAKE) --workflow --preset bench
	if command -v wine >/dev/null 2>&1 && command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1; then \
	  $(CMAKE) --preset windows && $(CMAKE) --build --preset windows --target tasvenko; fi
	./tools/run-bench build-bench build-web

# The browser page in build-web/: index.html, the page's scripts and style, the
# program as tasvenko.js and its WebAssembly as tasvenko.wasm.js, the icons, the
# manifest, the notices and the service worker; any static host can serve it,
# and index.html also runs opened from disk.
web: deps-web-build
	+$(CMAKE) --workflow --preset web

web-run: web
	node tests/web/static_server.js build-web $(WEB_PORT)

# Pictures of the page for the README, in doc/screens/.
screenshots: deps-web web tests/web/node_modules/.installed
	node tools/web-screenshots.js build-web doc/screens

tests/web/node_modules/.installed: tests/web/package.json tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund
	touch $@

fuzz: deps-fuzz
	+$(CMAKE) --workflow --preset fuzz
	./tools/run-fuzz build-fuzz $(FUZZ_SECONDS)

# The lint reads the release build's compile commands.
lint: deps-lint
	$(CMAKE) --preset release
	LINT_CHANGED_SINCE=$(LINT_CHANGED_SINCE) ./tools/run-lint build

install: all
	$(CMAKE) --install build --prefix $(PREFIX)

# The Debian package of this machine's CPU, in build/.
deb: deps-deb
	$(CMAKE) --workflow --preset deb

# Every download in dist/ with its build-info file and SHA256SUMS (tools/release
# says which). The flavours build side by side in JOBS jobs, or in a parent
# make's jobserver, which "+" passes on.
release: deps-release
	+./tools/release dist

# make release twice, the second time from a copy of the tree elsewhere, and
# every file of the two compared (tools/release-check).
release-check: deps-release
	+./tools/release-check

# The release tools against a package database of their own, then the check.
test-release: deps-release
	python3 tests/scripts/release_tools_test.py
	+./tools/release-check

clean:
	rm -rf build build-test build-bench build-fuzz build-libcxx build-windows build-web build-web-test
	rm -rf $(addprefix build-cpu-,$(CPUS)) build-release dist build-logs

# Needs, not package names: tools/ensure-packages says what each one is. A part
# of make test checks its own, so that SKIP leaves its needs out too.
NEEDS_build = cmake make c++ fast-float
NEEDS_test = cmake make c++ pkg-config gtest vterm groff clang clang-runtime python3 clang-tidy clang-format fast-float
NEEDS_libcxx = cmake make pkg-config clang libc++ gtest-source vterm fast-float
NEEDS_windows = cmake make c++ pkg-config gtest vterm mingw gtest-source wine python3 zip fast-float
# build-windows is configured once, with its tests, for the download too.
NEEDS_mingw = cmake make mingw gtest-source python3 zip fast-float
NEEDS_bench = cmake make c++ pkg-config gtest vterm benchmark valgrind python3 fast-float
NEEDS_fuzz = cmake make pkg-config clang clang-runtime gtest vterm fast-float
NEEDS_deb = cmake make c++ dpkg fast-float
NEEDS_release = cmake make c++ dpkg python3 mingw emscripten node $(addprefix cross-,$(CPUS)) lintian diffoscope zip terminus-font pillow fast-float
NEEDS_web-build = cmake make emscripten node python3 terminus-font pillow fast-float
NEEDS_web = cmake make c++ pkg-config gtest vterm emscripten node npm gtest-source chromium firefox webkit-driver xvfb python3 terminus-font fast-float
NEEDS_lint = cmake make c++ python3 clang-tidy clang-format fast-float
needs_cpu = cmake make gtest-source cross-$1 qemu-user fast-float $(if $(filter $1,$(E2E_CPUS)),c++ pkg-config gtest vterm)
needs = $(if $(filter cpu-%,$1),$(call needs_cpu,$(1:cpu-%=%)),$(NEEDS_$1))

deps-build deps-test deps-libcxx deps-windows deps-mingw deps-bench deps-fuzz deps-deb deps-release deps-web-build deps-web deps-lint: deps-%:
	@./tools/ensure-packages $(NEEDS_$*)
$(addprefix deps-cpu-,$(CPUS)): deps-cpu-%:
	@./tools/ensure-packages $(call needs_cpu,$*)
