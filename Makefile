# Entry points: `make play` runs the game, `make test` runs every test. Both set up the machine first.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
PLAY_ARGS ?=

.PHONY: all deps configure build test play bench fuzz clean

all: build

deps:
	@tools/install-deps.sh

$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

play: build
	$(BUILD_DIR)/bin/game $(PLAY_ARGS)

bench: build
	@for b in $(BUILD_DIR)/bin/bench_*; do echo "== $$b"; $$b; done

fuzz: deps
	tools/run-fuzzers.sh

clean:
	rm -rf $(BUILD_DIR)
