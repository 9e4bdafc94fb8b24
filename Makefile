# Two entry points for a fresh Debian 12 machine: `make test` and `make run`.
# Both install what is missing first, then build: `make run` only what building and running the
# program needs, `make test` also what the tests need.

JOBS     ?= $(shell nproc)
TEST_DIR ?= build/test
RUN_DIR  ?= build/run
# A user's optimised build, tests included, compiled (not run) within `make test`.
RELEASE_DIR ?= build/release
LAB_DIR  ?= build/lab
FUZZ_DIR ?= build/fuzz
BENCH_DIR ?= build/bench
# Seconds per fuzz target: FUZZ_SMOKE_SECONDS within `make test`, FUZZ_SECONDS for `make fuzz`
# (0: until interrupted).
FUZZ_SMOKE_SECONDS ?= 30
FUZZ_SECONDS       ?= 0

.PHONY: deps test-deps test run lab build-test build-release build-run clean build-fuzz fuzz-smoke fuzz bench-scan

deps:
	scripts/install-deps.sh run

test-deps:
	scripts/install-deps.sh test

# Warnings are errors in our own builds only; VANTREL_WERROR is off for everyone else.
build-test: test-deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DVANTREL_SANITIZE=ON -DVANTREL_TESTS=ON \
	    -DVANTREL_WERROR=ON
	cmake --build $(TEST_DIR) -j $(JOBS)

# The whole tree as a user's or a packager's Release build compiles it with Debian's GCC, so that
# a fault that only -O2 shows (such as a read past a buffer's end) fails here first.
build-release: test-deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ \
	    -DVANTREL_TESTS=ON -DVANTREL_WERROR=ON
	cmake --build $(RELEASE_DIR) -j $(JOBS)

test: build-test build-release
	cd $(TEST_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The fuzz targets need clang and libFuzzer, so they are a build of their own.
build-fuzz: test-deps
	cmake -S tests/fuzz -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_DIR) -j $(JOBS)

# Part of `make test`: each fuzz target for a bounded time, from a copy of its seed corpus.
test: fuzz-smoke
fuzz-smoke: build-fuzz
	tests/fuzz/run_fuzzers.sh $(FUZZ_DIR) $(FUZZ_SMOKE_SECONDS)

# As long as a person wants; what the fuzzers learn is kept in $(FUZZ_DIR)/corpus.
fuzz: build-fuzz
	tests/fuzz/run_fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_DIR)/corpus

build-run: deps
	cmake -S . -B $(RUN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_TESTS=OFF
	cmake --build $(RUN_DIR) -j $(JOBS) --target vantrel vantrel-cli

run: build-run
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY$$QT_QPA_PLATFORM" ]; then \
	    echo "make run: no display here (DISPLAY and WAYLAND_DISPLAY are not set). Run it in a desktop session or over ssh -X; or, as root, 'make lab' runs it on a test network under Xvfb and writes a screenshot." >&2; \
	    exit 1; \
	fi
	$(RUN_DIR)/app/vantrel

# The tool on a test network of namespaces with a few cameras (needs root); on DISPLAY when
# set, else under Xvfb with a screenshot in $(LAB_DIR)/vantrel-lab.png.
lab: test-deps
	cmake -S . -B $(LAB_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_TESTS=ON
	cmake --build $(LAB_DIR) -j $(JOBS) --target vantrel vantrel-fake-camera
	tests/netlab/try_in_lab.sh $(LAB_DIR)/app/vantrel $(LAB_DIR)/tests/doubles/vantrel-fake-camera $(LAB_DIR)/vantrel-lab.png

# As root: vantrel-cli scan beside arv-tool-0.8 in fleets of 1, 100, 1000 and 4000 cameras on
# a network of namespaces, printed as a table (BENCH_SIZES and BENCH_RUNS change the runs).
bench-scan: test-deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_TESTS=ON
	cmake --build $(BENCH_DIR) -j $(JOBS) --target vantrel-cli vantrel-fake-fleet vantrel_scan_trace
	tests/bench/scan_bench.sh $(BENCH_DIR)/cli/vantrel-cli $(BENCH_DIR)/tests/doubles/vantrel-fake-fleet \
	    $(BENCH_DIR)/tests/bench/libvantrel_scan_trace.so

clean:
	rm -rf build
