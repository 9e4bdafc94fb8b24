# Two entry points for a fresh Debian 12 machine: `make test` and `make run`.
# Both install what is missing first, then build.

JOBS     ?= $(shell nproc)
TEST_DIR ?= build/test
RUN_DIR  ?= build/run

.PHONY: deps test run build-test build-run clean

deps:
	scripts/install-deps.sh

build-test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DVANTREL_SANITIZE=ON -DVANTREL_TESTS=ON
	cmake --build $(TEST_DIR) -j $(JOBS)

test: build-test
	cd $(TEST_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

build-run: deps
	cmake -S . -B $(RUN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_TESTS=OFF
	cmake --build $(RUN_DIR) -j $(JOBS) --target vantrel

run: build-run
	$(RUN_DIR)/app/vantrel

clean:
	rm -rf build
