# Front door of the build. CMake does the work, each kind of build from its
# preset in CMakePresets.json with a folder and cache of its own; every rule
# here calls presets and never configures a folder with other settings.
JOBS ?= $(shell nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)
PREFIX ?= /usr/local
CMAKE ?= cmake
CTEST ?= ctest
# How many compile jobs and tests at once, for every preset call.
export CMAKE_BUILD_PARALLEL_LEVEL := $(JOBS)
export CTEST_PARALLEL_LEVEL := $(JOBS)
FUZZ_SECONDS ?= 60
# make test ends with a short run of every fuzz target and the lint checks, so a
# regression cannot land.
TEST_FUZZ_SECONDS ?= 20
# The parts of make test besides the sanitized build, the fuzz run and the lint:
# each is a target test-NAME with its own deps-NAME. SKIP="NAME ..." leaves parts
# out on purpose (on a machine that cannot build them); the last line of make
# test names what was left out. Nothing is ever left out otherwise.
# The CPUs of the parts cpu-NAME (cmake/linux-cpu.cmake has their compilers).
CPUS = aarch64 armhf i686 s390x riscv64
TEST_PARTS = libcxx windows web $(addprefix cpu-,$(CPUS)) release
SKIP ?=
comma := ,
# The browser page's port for make web-run.
WEB_PORT ?= 8080

.PHONY: all run test windows web web-run screenshots bench fuzz lint install deb release release-check clean deps-build deps-test deps-mingw deps-web-build deps-bench deps-fuzz deps-lint deps-deb
.PHONY: $(addprefix test-,$(TEST_PARTS)) $(addprefix deps-,$(TEST_PARTS))

all: deps-build
	$(CMAKE) --workflow --preset release

run: all
	./build/tasvenko

# The sanitized build's tests, all but those of the Windows program under Wine
# (the windows part runs those); then the parts, the fuzz run and the lint.
test: deps-test
	$(if $(filter-out $(TEST_PARTS),$(SKIP)),$(error SKIP names no part of make test: $(filter-out $(TEST_PARTS),$(SKIP)) (the parts: $(TEST_PARTS))))
	$(CMAKE) --workflow --preset test
	@for part in $(filter-out $(SKIP),$(TEST_PARTS)); do $(MAKE) --no-print-directory test-$$part || exit 1; done
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(TEST_FUZZ_SECONDS)
	$(MAKE) --no-print-directory lint
	@echo "make test: passed$(if $(filter-out $(SKIP),$(TEST_PARTS)),$(comma) with $(filter-out $(SKIP),$(TEST_PARTS)))$(if $(strip $(SKIP)), -- LEFT OUT by SKIP: $(strip $(SKIP)))"

# The windows and web parts drive programs from the sanitized build: configured
# here only when a part runs on its own, since make test configured it already.
build-test/CMakeCache.txt:
	$(CMAKE) --preset test

# The unit and end-to-end tests built with clang and libc++, as on macOS and the
# BSDs; GoogleTest is built from its sources for it.
test-libcxx: deps-libcxx
	$(CMAKE) --workflow --preset libcxx

# The Windows program and its unit tests, cross-compiled with MinGW-w64 and run
# under Wine; then that program's end-to-end tests under Wine, driven from the
# sanitized build.
test-windows: deps-windows build-test/CMakeCache.txt
	$(CMAKE) --workflow --preset windows
	$(CMAKE) --build --preset test
	$(CTEST) --preset wine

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
test-web: deps-web web tests/web/node_modules/.installed build-test/CMakeCache.txt
	$(CMAKE) --build --preset web-expectations
	$(CMAKE) --workflow --preset web-test
	./tests/web/run-engines build-web build-test/web_expectations

# The program and its unit tests that need no terminal, built with Debian's
# cross compiler for another CPU and run under qemu-user: a byte order, a
# 32-bit size_t, x87 floating point or a long double of another width. On the
# CPUs of E2E_CPUS, that program's end-to-end tests under qemu follow, driven
# from the sanitized build.
E2E_CPUS = aarch64 s390x
$(addprefix test-cpu-,$(CPUS)): test-cpu-%: deps-cpu-%
	$(CMAKE) --workflow --preset cpu-$*
	$(if $(filter $*,$(E2E_CPUS)),$(CMAKE) --build --preset test)
	$(if $(filter $*,$(E2E_CPUS)),$(CTEST) --preset qemu-$*)
$(addprefix test-cpu-,$(E2E_CPUS)): build-test/CMakeCache.txt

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
	$(CMAKE) --workflow --preset web

web-run: web
	node tests/web/static_server.js build-web $(WEB_PORT)

# Pictures of the page for the README, in doc/screens/.
screenshots: deps-web web tests/web/node_modules/.installed
	node tools/web-screenshots.js build-web doc/screens

tests/web/node_modules/.installed: tests/web/package.json tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund
	touch $@

fuzz: deps-fuzz
	$(CMAKE) --workflow --preset fuzz
	./tools/run-fuzz build-fuzz $(FUZZ_SECONDS)

# The lint reads the release build's compile commands.
lint: deps-lint
	$(CMAKE) --preset release
	./tools/run-lint build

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
	rm -rf $(addprefix build-cpu-,$(CPUS)) build-release dist

# Needs, not package names: tools/ensure-packages says what each one is. A part
# of make test checks its own, so that SKIP leaves its needs out too.
deps-build:
	@./tools/ensure-packages cmake make c++ fast-float
deps-test:
	@./tools/ensure-packages cmake make c++ pkg-config gtest vterm groff clang clang-runtime python3 clang-tidy clang-format fast-float
deps-libcxx:
	@./tools/ensure-packages cmake make pkg-config clang libc++ gtest-source vterm fast-float
deps-windows:
	@./tools/ensure-packages cmake make c++ pkg-config gtest vterm mingw gtest-source wine python3 zip fast-float
# build-windows is configured once, with its tests, for the download too.
deps-mingw:
	@./tools/ensure-packages cmake make mingw gtest-source python3 zip fast-float
deps-bench:
	@./tools/ensure-packages cmake make c++ pkg-config gtest vterm benchmark valgrind python3 fast-float
deps-fuzz:
	@./tools/ensure-packages cmake make pkg-config clang clang-runtime gtest vterm fast-float
deps-deb:
	@./tools/ensure-packages cmake make c++ dpkg fast-float
deps-release:
	@./tools/ensure-packages cmake make c++ dpkg python3 mingw emscripten node $(addprefix cross-,$(CPUS)) lintian diffoscope zip terminus-font pillow fast-float
deps-web-build:
	@./tools/ensure-packages cmake make emscripten node python3 terminus-font pillow fast-float
deps-web:
	@./tools/ensure-packages cmake make c++ pkg-config gtest vterm emscripten node npm gtest-source chromium firefox webkit-driver xvfb python3 terminus-font fast-float
$(addprefix deps-cpu-,$(CPUS)): deps-cpu-%:
	@./tools/ensure-packages cmake make gtest-source cross-$* qemu-user fast-float $(if $(filter $*,$(E2E_CPUS)),c++ pkg-config gtest vterm)
deps-lint:
	@./tools/ensure-packages cmake make c++ python3 clang-tidy clang-format fast-float
