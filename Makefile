# Two entry points for a fresh Debian 12 machine: `make test` and `make run`.
# Both install what is missing first, then build: `make run` only what building and running the
# program needs, `make test` also what the tests need.

JOBS     ?= $(shell nproc)
TEST_DIR ?= build/test
RUN_DIR  ?= build/run
# A user's optimised build, tests included, compiled (not run) within `make test`.
RELEASE_DIR ?= build/release
LAB_DIR  ?= build/lab
WINDOWS_DIR ?= build/windows
FUZZ_DIR ?= build/fuzz
BENCH_DIR ?= build/bench
DEB_DIR  ?= build/deb
# The clean Debian root of the package install test, kept between runs.
DEBOOTSTRAP_CACHE ?= build/debootstrap
# Seconds per fuzz target: FUZZ_SMOKE_SECONDS within `make test`, FUZZ_SECONDS for `make fuzz`
# (0: until interrupted).
FUZZ_SMOKE_SECONDS ?= 30
FUZZ_SECONDS       ?= 0

.PHONY: deps test-deps deb-deps lab-deps check test run lab lab-all-cameras build-test build-release build-run clean build-fuzz fuzz-smoke fuzz bench-scan bench-camera-list deb windows wine-prefix

deps:
	scripts/install-deps.sh run

test-deps:
	scripts/install-deps.sh test

lab-deps:
	scripts/install-deps.sh lab

# Warnings are errors in our own builds only; VANTREL_WERROR is off for everyone else.
build-test: test-deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DVANTREL_SANITIZE=ON -DVANTREL_TESTS=ON \
	    -DVANTREL_WERROR=ON -DVANTREL_PACKAGE_DIR=$(abspath $(DEB_DIR)) \
	    -DVANTREL_DEBOOTSTRAP_CACHE=$(abspath $(DEBOOTSTRAP_CACHE)) \
	    -DVANTREL_WINDOWS_BUILD=$(abspath $(WINDOWS_DIR))
	cmake --build $(TEST_DIR) -j $(JOBS)

# The whole tree as a user's or a packager's Release build compiles it with Debian's GCC, so that
# a fault that only -O2 shows (such as a read past a buffer's end) fails here first.
build-release: test-deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ \
	    -DVANTREL_TESTS=ON -DVANTREL_WERROR=ON
	cmake --build $(RELEASE_DIR) -j $(JOBS)

# ctest in tree $(1) with arguments $(2), its results kept in $(1)/test-results (the JUnit file
# here, GoogleTest's reports through the tests' environment) for the summary of skipped tests.
ctest_run = rm -rf $(1)/test-results && (cd $(1) && QT_QPA_PLATFORM=offscreen ctest \
    --output-on-failure -j $(JOBS) --output-junit $(abspath $(1))/test-results/ctest.xml $(2))
# Every skipped test of the trees given, with its reason; fails on a reason found untrue.
skip_summary = tests/support/skip_summary.py $(foreach tree,$(1),$(tree)/test-results)

# The quick loop: the sanitizer build and the unit tests only (no root, no test network, no Wine,
# no packages).
check: build-test
	status=0; \
	$(call ctest_run,$(TEST_DIR),-L unit) || status=1; \
	$(call skip_summary,$(TEST_DIR)) || status=1; \
	exit $$status

# The Linux suite (whose network tests also run the Windows vantrel-cli.exe under Wine), then the
# Windows build's unit tests under Wine in a network namespace of their own; both run to the end,
# and the summary of what they skipped comes last.
test: build-test build-release windows wine-prefix
	status=0; \
	$(call ctest_run,$(TEST_DIR)) || status=1; \
	$(call ctest_run,$(WINDOWS_DIR)) || status=1; \
	$(call skip_summary,$(TEST_DIR) $(WINDOWS_DIR)) || status=1; \
	exit $$status

# vantrel.exe and vantrel-cli.exe for 64-bit Windows, cross-built with MinGW-w64 and linked
# statically, with their unit tests; the zip holds the programs, the page on Windows and the
# command-line reference (docs/windows.md, docs/cli.md). The dialog is drawn with Win32 there, so
# it needs no Qt.
windows: test-deps
	cmake -S . -B $(WINDOWS_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	    -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=ON
	cmake --build $(WINDOWS_DIR) -j $(JOBS)
	cd $(WINDOWS_DIR) && cpack -G ZIP

# A fresh Wine prefix, made once per run (its first start takes a while), inside a namespace.
wine-prefix:
	tests/windows/run_under_wine.sh --prefix $(WINDOWS_DIR)/wine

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

# The Debian packages vantrel and vantrel-cli, built with Debian's compiler and linker flags
# (hardening included) and without the tests; `make test` checks them and installs them in a clean
# Debian root.
DEB_BUILDFLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
deb-deps:
	scripts/install-deps.sh deb

deb: deb-deps
	cmake -S . -B $(DEB_DIR) -DCMAKE_BUILD_TYPE=None -DVANTREL_TESTS=OFF \
	    -DCMAKE_CXX_FLAGS="$$($(DEB_BUILDFLAGS) CXXFLAGS) $$($(DEB_BUILDFLAGS) CPPFLAGS)" \
	    -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_BUILDFLAGS) LDFLAGS)"
	cmake --build $(DEB_DIR) -j $(JOBS)
	rm -f $(DEB_DIR)/*.deb
	cd $(DEB_DIR) && cpack -G DEB

test: deb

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
lab: lab-deps
	cmake -S . -B $(LAB_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_TESTS=ON
	cmake --build $(LAB_DIR) -j $(JOBS) --target vantrel vantrel-fake-camera
	tests/netlab/try_in_lab.sh $(LAB_DIR)/app/vantrel $(LAB_DIR)/tests/doubles/vantrel-fake-camera $(LAB_DIR)/vantrel-lab.png

# The same with a camera of each kind the camera list marks, and the list open beside the
# dialog; the screenshot (of the list) in $(LAB_DIR)/vantrel-all-cameras.png.
lab-all-cameras: lab-deps
	cmake -S . -B $(LAB_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_TESTS=ON
	cmake --build $(LAB_DIR) -j $(JOBS) --target vantrel vantrel-fake-camera
	tests/netlab/try_in_lab.sh --all-cameras $(LAB_DIR)/app/vantrel $(LAB_DIR)/tests/doubles/vantrel-fake-camera $(LAB_DIR)/vantrel-all-cameras.png

# As root: vantrel-cli scan beside arv-tool-0.8 in fleets of 1, 100, 1000 and 4000 cameras on
# a network of namespaces, printed as a table (BENCH_SIZES and BENCH_RUNS change the runs).
bench-scan: test-deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_TESTS=ON
	cmake --build $(BENCH_DIR) -j $(JOBS) --target vantrel-cli vantrel-fake-fleet vantrel_scan_trace
	tests/bench/scan_bench.sh $(BENCH_DIR)/cli/vantrel-cli $(BENCH_DIR)/tests/doubles/vantrel-fake-fleet \
	    $(BENCH_DIR)/tests/bench/libvantrel_scan_trace.so

# The camera list window with 1000 cameras from a double on loopback: the longest time its event
# loop is held up while a refresh is listed, sorted and filtered.
bench-camera-list: test-deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_TESTS=ON
	cmake --build $(BENCH_DIR) -j $(JOBS) --target vantrel_camera_list_bench
	QT_QPA_PLATFORM=offscreen $(BENCH_DIR)/tests/bench/vantrel_camera_list_bench 1000 5

clean:
	rm -rf build
