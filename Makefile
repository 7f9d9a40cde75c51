# The two commands of the README: `make demo` and `make test`. Each installs
# what is missing, configures and builds; then runs the demo or every test.
.PHONY: all setup build demo test test-default test-asan bench fuzz clean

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
# or a peer is missing. Each benchmark runs BENCH_REPETITIONS times, the
# repetitions of all of them shuffled together, so that a busy spell of the
# machine falls on both sides of a ratio; every run is kept in
# build/bench.json, and the table of each ratio beside its goal
# (bench/goals.txt) takes their medians.
BENCH_REPETITIONS ?= 9

bench: build
	@test -x build/glidebar-bench || { echo "make bench: build/glidebar-bench was not built (see cmake --preset default)"; exit 1; }
	build/glidebar-bench --benchmark_counters_tabular=true --benchmark_repetitions=$(BENCH_REPETITIONS) \
		--benchmark_enable_random_interleaving=true --benchmark_min_time=0.1 \
		--benchmark_display_aggregates_only=true --benchmark_out=build/bench.json --benchmark_out_format=json
	@python3 tools/bench_table.py bench/goals.txt build/bench.json

# Every fuzz target for FUZZ_SECONDS each (libFuzzer under clang, with
# AddressSanitizer and UBSan); fails on any crash, leak, timeout or running
# out of memory. What a target finds lands in build-fuzz/crashes/TARGET/.
FUZZ_SECONDS ?= 180
fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	tools/run-fuzz.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build build-asan build-fuzz demo
