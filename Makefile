# The two commands of the README: `make demo` and `make test`. Each installs
# what is missing, configures and builds; then runs the demo or every test.
.PHONY: all setup build demo test test-default test-asan bench clean

JOBS ?= $(shell nproc)

all: build

setup:
	@tools/setup.sh

build: setup
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

demo: build
	@tools/demo.sh build

# Every test: the normal build, then the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer.
test: test-default test-asan

test-default: build
	ctest --preset default

test-asan: setup
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

# The configure leaves the benchmarks out, and says why, when Google Benchmark
# or a peer is missing.
bench: build
	@test -x build/glidebar-bench || { echo "make bench: build/glidebar-bench was not built (see cmake --preset default)"; exit 1; }
	build/glidebar-bench --benchmark_counters_tabular=true

clean:
	rm -rf build build-asan demo
