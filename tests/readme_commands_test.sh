#!/usr/bin/env bash
# The README's commands as a fresh clone types them, against this build:
#  - every path under build/ that README.md names, and every $(BUILD)/ path
#    of the Makefile, must be made by the build;
#  - the README's workbench command (xvfb-run -a build/veldor ...) must open
#    the workbench on its example and, with --screenshot added so that it
#    ends by itself, leave a picture of the window;
#  - F1 in that workbench must find its help page.
#
#   readme_commands_test.sh SOURCE_DIR BUILD_DIR
#
# The README's build/ is BUILD_DIR. Exit status 77 (skipped) only when
# xvfb-run is not installed; scripts/install-deps.sh installs it.
set -uo pipefail

source_dir=$1
build_dir=$2
readme=$source_dir/README.md
makefile=$source_dir/Makefile
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# "build/veldor" in the README, "$(BUILD)/bench/veldor_bench" in the
# Makefile, each as the path under the build folder.
named_paths() {
  grep -oE '(^|[^[:alnum:]_./-])build/[[:alnum:]_./-]*[[:alnum:]_]' "$readme" |
    sed -E 's|^[^b]*build/||'
  grep -oE '\$\(BUILD\)/[[:alnum:]_./-]*[[:alnum:]_]' "$makefile" |
    sed -E 's|^\$\(BUILD\)/||'
}

mapfile -t paths < <(named_paths | sort -u)
if ! grep -qx veldor <<<"$(printf '%s\n' "${paths[@]}")"; then
  fail "README.md names no build/veldor"
fi
for path in "${paths[@]}"; do
  if [ -x "$build_dir/$path" ]; then
    echo "ok: build/$path"
  else
    fail "README.md or the Makefile names build/$path, which the build does not make"
  fi
done

# check_picture and run_retrying_xvfb.
source "$source_dir/tests/screenshot_checks.sh"

# Runs a command under xvfb-run from the source folder.
run_in_xvfb() {
  (cd "$source_dir" && run_retrying_xvfb "$work/out" "$@")
}

if ! command -v xvfb-run >/dev/null; then
  echo "SKIP: xvfb-run is not installed (scripts/install-deps.sh installs it)"
  [ $failures -eq 0 ] && exit 77
  exit 1
fi

command_text=$(grep -oE '`xvfb-run [^`]*build/veldor[^`]*`' "$readme" | head -n 1 | tr -d '`')
if [ -z "$command_text" ]; then
  fail "README.md gives no command xvfb-run ... build/veldor ..."
else
  read -ra words <<<"$command_text"
  for i in "${!words[@]}"; do
    case ${words[$i]} in build/*) words[$i]=$build_dir/${words[$i]#build/} ;; esac
  done
  echo "run: $command_text --screenshot FILE"
  if run_in_xvfb "${words[@]}" --screenshot "$work/workbench.png"; then
    check_picture "$work/workbench.png" 571 396
  else
    fail "'$command_text --screenshot FILE' ended with status $?"
  fi
fi

echo "run: xvfb-run -a build/veldor --show-help --screenshot FILE"
if run_in_xvfb xvfb-run -a "$build_dir/veldor" --show-help --screenshot "$work/help.png"; then
  check_picture "$work/help.png" 100 100
else
  fail "F1 in build/veldor shows no help page (status $?)"
fi

[ $failures -eq 0 ]
