# Front door of the build. CMake does the work; each kind of build has its own folder.
JOBS ?= $(shell nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)
PREFIX ?= /usr/local
CMAKE ?= cmake
FUZZ_SECONDS ?= 60
# make test ends with a short run of every fuzz target and the lint checks, so a
# regression cannot land.
TEST_FUZZ_SECONDS ?= 20
# The parts of make test besides the sanitized build, the fuzz run and the lint:
# each is a target test-NAME with its own deps-NAME. SKIP="NAME ..." leaves parts
# out on purpose (on a machine that cannot build them); the last line of make
# test names what was left out. Nothing is ever left out otherwise.
TEST_PARTS = libcxx windows web
SKIP ?=
comma := ,
# The sanitized test build, which the windows part extends and the web part
# takes its expectations from.
TEST_CMAKE = $(CMAKE) -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTASVENKO_SANITIZE=ON -DTASVENKO_WERROR=ON -DTASVENKO_TESTS=ON
# The browser page's port for make web-run.
WEB_PORT ?= 8080
# Debian's Emscripten loads its JavaScript helpers (acorn and others) from the
# folder where Debian installs node modules, which a node from elsewhere does
# not search. Set when the recipe runs: on a fresh machine that folder appears
# only once a deps step of the same make run has installed Emscripten (node
# skips a folder of NODE_PATH that does not exist).
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}
# The Windows program is cross-compiled with MinGW-w64 into its own folder.
WINDOWS_CMAKE = $(CMAKE) -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release

.PHONY: all run test windows web web-run screenshots bench fuzz lint install deb clean deps-build deps-test deps-mingw deps-web-build deps-bench deps-fuzz deps-lint deps-deb
.PHONY: $(addprefix test-,$(TEST_PARTS)) $(addprefix deps-,$(TEST_PARTS))

all: deps-build
	$(CMAKE) -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	$(CMAKE) --build build -j $(JOBS) --target tasvenko

run: all
	./build/tasvenko

test: deps-test
	$(if $(filter-out $(TEST_PARTS),$(SKIP)),$(error SKIP names no part of make test: $(filter-out $(TEST_PARTS),$(SKIP)) (the parts: $(TEST_PARTS))))
	$(TEST_CMAKE) -DTASVENKO_WINDOWS_PROGRAM=
	$(CMAKE) --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)
	@for part in $(filter-out $(SKIP),$(TEST_PARTS)); do $(MAKE) --no-print-directory test-$$part || exit 1; done
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(TEST_FUZZ_SECONDS)
	$(MAKE) --no-print-directory lint
	@echo "make test: passed$(if $(filter-out $(SKIP),$(TEST_PARTS)),$(comma) with $(filter-out $(SKIP),$(TEST_PARTS)))$(if $(strip $(SKIP)), -- LEFT OUT by SKIP: $(strip $(SKIP)))"

# The unit and end-to-end tests built with clang and libc++, as on macOS and the
# BSDs; GoogleTest is built from its sources for it.
test-libcxx: deps-libcxx
	$(CMAKE) -S . -B build-libcxx -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DTASVENKO_LIBCXX=ON -DTASVENKO_TESTS=ON
	$(CMAKE) --build build-libcxx -j $(JOBS)
	cd build-libcxx && ctest --output-on-failure -j $(JOBS)

# The Windows program and its unit tests, cross-compiled with MinGW-w64 and run
# under Wine; then that program's end-to-end tests under Wine, driven from the
# sanitized build.
test-windows: deps-windows
	$(WINDOWS_CMAKE) -DTASVENKO_TESTS=ON -DTASVENKO_WERROR=ON
	$(CMAKE) --build build-windows -j $(JOBS)
	cd build-windows && ctest --output-on-failure -j $(JOBS)
	$(TEST_CMAKE) -DTASVENKO_WINDOWS_PROGRAM=$(CURDIR)/build-windows/tasvenko.exe
	$(CMAKE) --build build-test -j $(JOBS) --target wine_e2e_tests
	cd build-test && ctest --output-on-failure -j $(JOBS) -L wine

windows: deps-mingw
	$(WINDOWS_CMAKE)
	$(CMAKE) --build build-windows -j $(JOBS) --target windows_zip

# The browser page in headless Chromium, driven with keyboard events and
# compared with what the headless console shows (web_expectations prints it);
# and the unit tests that need no terminal built for the browser's target, run
# under node. puppeteer-core comes from the committed lock file.
test-web: deps-web web tests/web/node_modules/.installed
	$(TEST_CMAKE)
	$(CMAKE) --build build-test -j $(JOBS) --target web_expectations
	$(EMSCRIPTEN_ENV) emcmake $(CMAKE) -S . -B build-web-test -DCMAKE_BUILD_TYPE=Release -DTASVENKO_TESTS=ON
	$(EMSCRIPTEN_ENV) $(CMAKE) --build build-web-test -j $(JOBS)
	cd build-web-test && ctest --output-on-failure
	node tests/web/page_test.js build-web build-test/web_expectations

bench: deps-bench deps-web web tests/web/node_modules/.installed
	$(CMAKE) -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTASVENKO_BENCH=ON
	$(CMAKE) --build build-bench -j $(JOBS)
	./tools/run-bench build-bench build-web

# The browser page in build-web/: index.html, the page's script and style, and
# the program as tasvenko.js and tasvenko.wasm; any static host can serve it.
web: deps-web-build
	$(EMSCRIPTEN_ENV) emcmake $(CMAKE) -S . -B build-web -DCMAKE_BUILD_TYPE=MinSizeRel
	$(EMSCRIPTEN_ENV) $(CMAKE) --build build-web -j $(JOBS)

web-run: web
	node tests/web/static_server.js build-web $(WEB_PORT)

# Pictures of the page for the README, in doc/screens/.
screenshots: deps-web web tests/web/node_modules/.installed
	node tools/web-screenshots.js build-web doc/screens

tests/web/node_modules/.installed: tests/web/package.json tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund
	touch $@

fuzz: deps-fuzz
	$(CMAKE) -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DTASVENKO_SANITIZE=ON -DTASVENKO_FUZZ=ON
	$(CMAKE) --build build-fuzz -j $(JOBS)
	./tools/run-fuzz build-fuzz $(FUZZ_SECONDS)

lint: deps-lint
	$(CMAKE) -S . -B build -DCMAKE_BUILD_TYPE=Release
	./tools/run-lint build

install: all
	$(CMAKE) --install build --prefix $(PREFIX)

deb: deps-deb all
	cd build && cpack -G DEB

clean:
	rm -rf build build-test build-bench build-fuzz build-libcxx build-windows build-web build-web-test

# Needs, not package names: tools/ensure-packages says what each one is. A part
# of make test checks its own, so that SKIP leaves its needs out too.
deps-build:
	@./tools/ensure-packages cmake make c++
deps-test:
	@./tools/ensure-packages cmake make c++ pkg-config gtest vterm groff clang clang-runtime python3 clang-tidy clang-format
deps-libcxx:
	@./tools/ensure-packages cmake make pkg-config clang libc++ gtest-source vterm
deps-windows:
	@./tools/ensure-packages cmake make c++ pkg-config gtest vterm mingw gtest-source wine
deps-mingw:
	@./tools/ensure-packages cmake make mingw
deps-bench:
	@./tools/ensure-packages cmake make c++ pkg-config gtest vterm benchmark valgrind python3
deps-fuzz:
	@./tools/ensure-packages cmake make pkg-config clang clang-runtime gtest vterm
deps-deb:
	@./tools/ensure-packages dpkg-dev file
deps-web-build:
	@./tools/ensure-packages cmake make emscripten node
deps-web:
	@./tools/ensure-packages cmake make c++ pkg-config gtest vterm emscripten node npm gtest-source chromium dejavu-fonts
deps-lint:
	@./tools/ensure-packages cmake make c++ python3 clang-tidy clang-format
