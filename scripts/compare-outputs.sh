#!/usr/bin/env bash
# Compares what two builds of veldorc print for every example and fuzz seed
# program: the listing, a run with its variables, the cost table and the
# JSON export, each with its messages and exit status. For changes that
# must not change any output.
#
#   scripts/compare-outputs.sh OLD_VELDORC NEW_VELDORC
#
# Prints each difference and ends with status 1 if there is one.
set -uo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ]; then
  echo "usage: scripts/compare-outputs.sh OLD_VELDORC NEW_VELDORC" >&2
  exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

commands=(
  "equations"
  "run --vars --max-iter 3000"
  "cost"
  "export --format json"
)
programs=(examples/*.net fuzz/corpus/compile_fuzzer/*.net fuzz/regressions/*.net)

differences=0
compared=0
for program in "${programs[@]}"; do
  for command in "${commands[@]}"; do
    # shellcheck disable=SC2086
    (timeout 60 "$old" $command "$program" >"$work/old" 2>&1; echo "status $?" >>"$work/old")
    # shellcheck disable=SC2086
    (timeout 60 "$new" $command "$program" >"$work/new" 2>&1; echo "status $?" >>"$work/new")
    compared=$((compared + 1))
    if ! cmp -s "$work/old" "$work/new"; then
      differences=$((differences + 1))
      echo "== veldorc $command $program"
      diff "$work/old" "$work/new" | head -20
    fi
  done
done
echo "$compared outputs compared, $differences differ"
[ "$differences" -eq 0 ]
