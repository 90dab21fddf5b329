#!/usr/bin/env bash
# Tables what a compile costs per neuron (bench/compile_size_bench.cc) for
# one or two builds of veldor_bench, each size in a process of its own (the
# peak resident set is a process's), the builds taking turns:
#
#   bench/compile_size_table.sh [REPETITIONS] BENCH [OTHER_BENCH]
#
# One line per shape and size and build: ns per neuron, median [min-max],
# and peak bytes per neuron. One 10^7 compile takes some 3-6 GB: run no
# other big job beside it.
set -euo pipefail
repetitions=5
if [[ $1 =~ ^[0-9]+$ ]]; then repetitions=$1; shift; fi
benches=("$@")
for shape in Array Statements; do
  for size in 100000 1000000 5000000 10000000; do
    for bench in "${benches[@]}"; do
      "$bench" --benchmark_filter="CompileSize/$shape/$size/" \
        --benchmark_repetitions="$repetitions" --benchmark_format=json 2>/dev/null |
        /usr/bin/python3 -c '
import json, statistics, sys
runs = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type") == "iteration"]
ns = sorted(b["s_per_neuron"] * 1e9 for b in runs)
peak = max(b["peak_bytes_per_neuron"] for b in runs)
print(f"{sys.argv[1]:<11} {sys.argv[2]:>9} {sys.argv[3]:<40} {statistics.median(ns):7.0f} ns [{ns[0]:.0f}-{ns[-1]:.0f}]  {peak:5.0f} B")
' "$shape" "$size" "$bench"
    done
  done
done
