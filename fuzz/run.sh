#!/usr/bin/env bash
# Runs the fuzz targets of a VELDOR_FUZZ build, each for SECONDS (make fuzz).
#
#   fuzz/run.sh BUILD SECONDS [TARGET...]     (default: every target)
#
# The seeds in fuzz/corpus/<target>/ are only read; the inputs the fuzzer
# adds go to BUILD/fuzz/corpus/<target>/, so the kept corpus stays small and
# hand-picked. A crash, timeout, out-of-memory or sanitizer report stops the
# target, leaves its input in BUILD/fuzz/artifacts/<target>/ and fails the
# run. FUZZ_FORK=N fuzzes each target with N worker processes.
set -euo pipefail
cd "$(dirname "$0")/.."

build=$1
seconds=$2
shift 2
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(compile_fuzzer run_fuzzer differential_fuzzer)
fork=${FUZZ_FORK:-0}

for target in "${targets[@]}"; do
  corpus="$build/fuzz/corpus/$target"
  artifacts="$build/fuzz/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  flags=(
    -max_total_time="$seconds"
    -timeout=5
    -rss_limit_mb=2048
    -max_len=4096
    -dict=fuzz/veldor.dict
    -artifact_prefix="$artifacts/"
    -print_final_stats=1
  )
  if [ "$fork" -gt 0 ]; then
    # Fork mode goes on after timeouts and out-of-memory unless told not to.
    flags+=(-fork="$fork" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0)
  fi
  echo "== $target: ${seconds}s"
  if ! "$build/fuzz/$target" "${flags[@]}" "$corpus" "fuzz/corpus/$target"; then
    echo "fuzz: $target found a fault; its input is in $artifacts/" >&2
    exit 1
  fi
done
