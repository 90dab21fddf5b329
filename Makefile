# Two commands do all set-up on a fresh Debian machine: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps configure build test run bench clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

EXAMPLE ?= examples/fork_join.net

run: build
	@echo "== veldorc equations $(EXAMPLE)"
	@$(BUILD)/veldorc equations $(EXAMPLE)
	@echo "== veldorc run $(EXAMPLE)"
	@$(BUILD)/veldorc run $(EXAMPLE) --watch PAR1Out --watch Mn0Out

bench: build
	@$(BUILD)/bench/veldor_bench --benchmark_min_time=0.2

clean:
	rm -rf $(BUILD)
