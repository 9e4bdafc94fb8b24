# Two entry points for a fresh Debian 12 machine: `make test` and `make run`.
# Both install what is missing first, then build.

JOBS     ?= $(shell nproc)
TEST_DIR ?= build/test
RUN_DIR  ?= build/run
LAB_DIR  ?= build/lab
FUZZ_DIR ?= build/fuzz
# Seconds per fuzz target: FUZZ_SMOKE_SECONDS within `make test`, FUZZ_SECONDS for `make fuzz`
# (0: until interrupted).
FUZZ_SMOKE_SECONDS ?= 30
FUZZ_SECONDS       ?= 0

.PHONY: deps test run lab build-test build-run clean build-fuzz fuzz-smoke fuzz

deps:
	scripts/install-deps.sh

build-test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DVANTREL_SANITIZE=ON -DVANTREL_TESTS=ON
	cmake --build $(TEST_DIR) -j $(JOBS)

test: build-test
	cd $(TEST_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The fuzz targets need clang and libFuzzer, so they are a build of their own.
build-fuzz: deps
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
lab: deps
	cmake -S . -B $(LAB_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_TESTS=ON
	cmake --build $(LAB_DIR) -j $(JOBS) --target vantrel vantrel-fake-camera
	tests/netlab/try_in_lab.sh $(LAB_DIR)/app/vantrel $(LAB_DIR)/tests/doubles/vantrel-fake-camera $(LAB_DIR)/vantrel-lab.png

clean:
	rm -rf build
