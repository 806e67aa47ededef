# The two set-up commands of the README:
#   make run    build, then start the program on the built-in default device
#   make test   build, then run every test through CTest (make portable among them)
#   make portable  compile every program source for a 32-bit Windows target
#               against an independent SDK's headers (tools/portable/check.sh)
# Options: BUILD=dir (build folder), SANITIZE=1 (AddressSanitizer + UBSan,
# in build-asan unless BUILD says otherwise), BUILD_TYPE=Debug|Release|...,
# ARGS="..." (launcher arguments for make run), FUZZ_SECONDS=N (how long
# make fuzz runs each fuzz target).
# The benchmarks build optimised in build-release.

SANITIZE ?= 0
BUILD ?= $(if $(filter 1,$(SANITIZE)),build-asan,build)
BUILD_TYPE ?= Debug
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure sanitize-matches build run test portable fuzz bench bench-build bench-all bench-callgrind screens clean

all: build

deps:
	@sh tools/deps.sh

SANITIZE_FLAG = $(if $(filter 1,$(SANITIZE)),ON,OFF)

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DTOLVANE_SANITIZE=$(SANITIZE_FLAG) $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

# A build folder configured with the other SANITIZE is configured again, so
# that SANITIZE=1 never runs an unsanitised build by mistake.
sanitize-matches: $(BUILD)/build.ninja
	@grep -q '^TOLVANE_SANITIZE:BOOL=$(SANITIZE_FLAG)$$' $(BUILD)/CMakeCache.txt || \
	  cmake -S . -B $(BUILD) -DTOLVANE_SANITIZE=$(SANITIZE_FLAG)

build: deps sanitize-matches
	cmake --build $(BUILD) -j$(JOBS)

# Builds the launcher alone (not the tests and benchmarks) and says how the
# program ended: its exit code is its own, not a failed build.
run: deps sanitize-matches
	cmake --build $(BUILD) -j$(JOBS) --target tolvane
	@sh tools/run.sh $(BUILD)/tolvane $(ARGS)

test: build
	ctest --test-dir $(BUILD) -j$(JOBS) --output-on-failure

portable: deps
	@sh tools/portable/check.sh

# Every fuzz target for FUZZ_SECONDS each (make test gives them a few). A
# failing target does not stop the others: each one's result is listed at
# the end, and the run fails if any failed.
FUZZ_SECONDS ?= 300
fuzz: build
	@results=""; failed=0; \
	for d in fuzz/*/; do [ -f $$d/fuzz.cpp ] || continue; name=$$(basename $$d); \
	  echo "== fuzz $$name, $(FUZZ_SECONDS) s"; \
	  if sh fuzz/run.sh $(BUILD)/fuzz/fuzz_$$name fuzz/$$name/corpus $(FUZZ_SECONDS) $(BUILD)/fuzz/work-$$name; then \
	    results="$$results$$name: passed\n"; \
	  else \
	    results="$$results$$name: FAILED (exit $$?, inputs in $(BUILD)/fuzz/work-$$name/crashes/)\n"; failed=1; \
	  fi; \
	done; \
	echo "== fuzz results"; printf "%b" "$$results"; exit $$failed

screens: build
	sh tools/screens.sh $(BUILD)

# make bench prints the timed figures (bench/figures.cpp) and then the table
# of goals in instructions and counts; bench-all runs every benchmark
# program; bench-callgrind gives the table of goals alone.
bench-build:
	$(MAKE) build BUILD=build-release BUILD_TYPE=Release CMAKE_FLAGS=-DTOLVANE_TESTS=OFF

bench: bench-build
	@build-release/bench/bench_figures
	@sh bench/callgrind.sh build-release

bench-all: bench-build
	@for b in build-release/bench/bench_*; do echo "== $$b"; $$b; done

bench-callgrind: bench-build
	@sh bench/callgrind.sh build-release

clean:
	rm -rf $(BUILD)
