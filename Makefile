# Two commands do all set-up on a fresh Debian machine: `make run` and `make test`.
BUILD ?= build
# cmake --build runs make inside make: keep its directory lines out of the output.
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps configure build test run bench sanitize fuzz clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

EXAMPLE ?= examples/fork_join.net

# With a display the workbench opens on the example; without one the
# example runs through veldorc, and the line after says how to see the
# workbench anyway.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		$(BUILD)/veldor $(EXAMPLE); \
	else \
		echo "== no display: veldorc equations $(EXAMPLE)"; \
		$(BUILD)/veldorc equations $(EXAMPLE); \
		echo "== veldorc run $(EXAMPLE) --vars"; \
		$(BUILD)/veldorc run $(EXAMPLE) --watch PAR1Out --watch Mn0Out --vars; \
		echo "== to open the workbench without a display: xvfb-run -a $(BUILD)/veldor $(EXAMPLE)"; \
	fi

bench: build
	@$(BUILD)/bench/veldor_bench --benchmark_min_time=0.2

# The test suite built with AddressSanitizer and UndefinedBehaviorSanitizer,
# without the benchmarks, in a build folder of its own.
SANITIZE_BUILD ?= build-sanitize
SANITIZE_PARTS ?= engine;symbols;naming;generate;frontend;session;interpreter;progen;cli;tests;notebook
# Every report ends its test (the build does not let UBSan go on); the
# stack trace says where.
SANITIZE_ENV = UBSAN_OPTIONS=print_stacktrace=1

sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) $(CMAKE_FLAGS) -DVELDOR_SANITIZE=ON \
		"-DVELDOR_PARTS=$(SANITIZE_PARTS)" >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

# The libFuzzer targets (clang 14), each run for FUZZ_SECONDS; any crash,
# timeout, out-of-memory or sanitizer report fails. See fuzz/run.sh.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_PARTS = engine;symbols;naming;generate;frontend;session;interpreter;progen

fuzz: deps
	@CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) $(CMAKE_FLAGS) \
		-DVELDOR_FUZZ=ON "-DVELDOR_PARTS=$(FUZZ_PARTS)" >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target compile_fuzzer run_fuzzer differential_fuzzer
	@bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
