# The two commands of the README. Each one installs what is missing, builds in build/, then runs.
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo

.PHONY: all deps configure build run test unit-asan bench dist install clean

all: build

deps:
	@bash scripts/deps.sh

configure: deps
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build build -j $(JOBS)

run: build
	@bash scripts/run.sh

test: build
	ctest --test-dir build --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory unit-asan

# The unit tests a second time, under AddressSanitizer and UndefinedBehaviorSanitizer.
unit-asan: deps
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOLVERA_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS) --target unit_tests
	ctest --test-dir build-asan -L unit --output-on-failure -j $(JOBS)

bench: build
	@bash scripts/bench.sh

# The installation distribution in dist/: SETUP.EXE, its working files and the product files.
dist: build
	@cmake --build build --target dist

# The program directory without the installer: PREFIX/lib/tolvera, with a desktop entry in
# PREFIX/share/applications and PREFIX/bin/tolvera. No root needed under $$HOME.
PREFIX ?= $(HOME)/.local
install: build
	@cmake --install build --prefix "$(PREFIX)" --component program
	@cmake --install build --prefix "$(PREFIX)" --component desktop

clean:
	rm -rf build build-asan dist
