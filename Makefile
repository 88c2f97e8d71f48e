# The two commands of the README. Each one installs what is missing, builds in build/, then runs.
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo

.PHONY: all deps configure build run test unit-asan bench clean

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

clean:
	rm -rf build build-asan
