# The two set-up commands of the README:
#   make run    build, then start the program on the built-in default device
#   make test   build, then run every test through CTest
# Options: BUILD=dir (build folder), SANITIZE=1 (AddressSanitizer + UBSan),
# ARGS="..." (launcher arguments for make run).

BUILD ?= build
SANITIZE ?= 0
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench screens clean

all: build

deps:
	@sh tools/deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTOLVANE_SANITIZE=$(if $(filter 1,$(SANITIZE)),ON,OFF) $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/tolvane $(ARGS)

test: build
	ctest --test-dir $(BUILD) -j$(JOBS) --output-on-failure

screens: build
	sh tools/screens.sh $(BUILD)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD)
