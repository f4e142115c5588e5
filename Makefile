# Tapro's one entry point. `make run` sets up, builds and starts everything;
# `make test` sets up, builds and runs every test.

RELEASE_DIR := build/release
ASAN_DIR := build/asan
# As many compile jobs as the machine has cores; `make JOBS=2 build` asks for fewer.
JOBS ?= $(shell nproc)

.PHONY: all setup web build build-asan bench package run test format format-check clean

all: build

setup:
	scripts/setup

web: setup
	npm run build

# The release build carries the shell's window tests, which need WebKitGTK and
# so cannot run in the sanitizer build; the other tests are built only there.
RELEASE_TARGETS := tapro tapro-bundle tapro-service tapro-site shell_window_tests

build: web
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAPRO_BUILD_TESTS=ON
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target $(RELEASE_TARGETS)

# The C++ tests run in a separate build with AddressSanitizer and UBSan.
build-asan: setup
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAPRO_SANITIZE=ON -DTAPRO_BUILD_SHELL=OFF
	cmake --build $(ASAN_DIR) -j $(JOBS)

bench: build
	cmake -S . -B $(RELEASE_DIR) -DTAPRO_BUILD_BENCH=ON
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target bundle_bench shell_start_bench bar_simulation write_lock_bench

# The Debian packages, tapro (the desktop application) and tapro-server (the
# bar's server), in www/downloads/, where the site offers them.
package: build
	scripts/package $(RELEASE_DIR)

run: build
	scripts/run

# scripts/test builds the sanitizer tree itself, beside the browser tests.
test: build
	TAPRO_RELEASE_DIR=$(RELEASE_DIR) TAPRO_ASAN_DIR=$(ASAN_DIR) scripts/test

format: setup
	clang-format -i $$(git ls-files '*.cpp' '*.h')
	npx prettier --write --log-level warn .

format-check: setup
	scripts/check-format

clean:
	rm -rf build www/app
