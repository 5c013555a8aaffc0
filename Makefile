# Front door of the build. CMake does the work; each kind of build has its own folder.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
CMAKE ?= cmake
FUZZ_SECONDS ?= 60
# make test ends with a short run of every fuzz target and the lint checks, so a
# regression cannot land.
TEST_FUZZ_SECONDS ?= 20

.PHONY: all run test bench fuzz lint install deb clean deps-build deps-test deps-bench deps-fuzz deps-lint deps-deb

all: deps-build
	$(CMAKE) -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	$(CMAKE) --build build -j $(JOBS) --target tasvenko

run: all
	./build/tasvenko

test: deps-test
	$(CMAKE) -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTASVENKO_SANITIZE=ON -DTASVENKO_WERROR=ON -DTASVENKO_TESTS=ON
	$(CMAKE) --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(TEST_FUZZ_SECONDS)
	$(MAKE) --no-print-directory lint

bench: deps-bench
	$(CMAKE) -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTASVENKO_BENCH=ON
	$(CMAKE) --build build-bench -j $(JOBS)
	./tools/run-bench build-bench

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
	rm -rf build build-test build-bench build-fuzz

deps-build:
	@./tools/ensure-packages cmake g++ make
deps-test:
	@./tools/ensure-packages cmake g++ make pkg-config libgtest-dev libvterm-dev libbenchmark-dev clang libclang-rt-14-dev groff-base clang-tidy clang-format
deps-bench:
	@./tools/ensure-packages cmake g++ make pkg-config libbenchmark-dev valgrind
deps-fuzz:
	@./tools/ensure-packages cmake clang libclang-rt-14-dev
deps-deb:
	@./tools/ensure-packages dpkg-dev file
deps-lint:
	@./tools/ensure-packages cmake g++ clang-tidy clang-format
