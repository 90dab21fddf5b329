#!/usr/bin/env bash
# `cmake --install` into a scratch prefix, then the installed tools run from
# there as a user would run them:
#  - the installed veldorc runs an installed example (--vars) as the built one does;
#  - its man page renders, with a section for every command `veldorc help` lists;
#  - the desktop entry is valid, names the installed workbench and icon, and
#    with the installed MIME type a *.net file opens in the workbench;
#  - the installed workbench opens an installed example and finds its help
#    pages (--show-help) with no build tree beside it;
#  - the Python module, when built, imports from the prefix with Debian's
#    python3, has its type stubs beside it and runs an example.
#
#   install_test.sh SOURCE_DIR BUILD_DIR SCRATCH_DIR PYTHON_MODULE(0|1)
#
# Exit status 77 (skipped) only when xvfb-run is missing and all else passed.
# With VELDOR_INSTALL_TEST_SHOTS=DIR the workbench's two pictures are kept in DIR.
set -uo pipefail

source_dir=$1
build_dir=$2
scratch_dir=$3
python_module=$4
work=$(mktemp -d "$scratch_dir/install_test.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install $build_dir --prefix $prefix"
  exit 1
fi

for path in bin/veldor bin/veldorc; do
  [ -x "$prefix/$path" ] || fail "$path is not installed"
done
for path in share/man/man1/veldorc.1 share/applications/veldor.desktop \
            share/icons/hicolor/scalable/apps/veldor.svg share/mime/packages/veldor.xml \
            share/veldor/help/panelsmenupage.html share/veldor/examples/sum_to_n.net; do
  [ -s "$prefix/$path" ] || fail "$path is not installed"
done

# Run from a folder of its own, so that nothing is found through the
# current directory.
mkdir -p "$work/run"
cd "$work/run" || exit 1

example=$prefix/share/veldor/examples/sum_to_n.net
installed=$("$prefix/bin/veldorc" run "$example" --vars 2>&1)
built=$("$build_dir/veldorc" run "$source_dir/examples/sum_to_n.net" --vars 2>&1)
if [ "$installed" != "$built" ]; then
  fail "the installed veldorc runs sum_to_n.net otherwise than the built one:"
  diff <(echo "$built") <(echo "$installed")
elif ! grep -qx "sum = 55" <<<"$installed"; then
  fail "the installed veldorc gives no 'sum = 55' for sum_to_n.net: $installed"
else
  echo "ok: installed veldorc run sum_to_n.net --vars"
fi

# The page renders without warnings, and each command has its section,
# headed by the usage line of its own help and listing each of its entries.
page=$prefix/share/man/man1/veldorc.1
if ! rendered=$(groff -man -Tutf8 -ww -rLL=200n "$page" 2>"$work/groff.err") ||
   [ -s "$work/groff.err" ]; then
  fail "veldorc.1 does not render cleanly: $(cat "$work/groff.err")"
fi
rendered=$(sed 's/.\x08//g' <<<"$rendered")
mapfile -t commands < <("$prefix/bin/veldorc" help |
                         sed -n '/^Commands:$/,/^$/s/^  \([a-z]\+\) .*/\1/p')
[ ${#commands[@]} -gt 0 ] || fail "veldorc help lists no commands"
for command in "${commands[@]}"; do
  help=$("$prefix/bin/veldorc" help "$command")
  usage=$(sed -n '1s/^Usage: //p' <<<"$help")
  if ! grep -qF "   $usage" <<<"$rendered"; then
    fail "veldorc.1 has no section '$usage'"
  fi
  mapfile -t entries < <(awk -F '  +' '/^  [^ ]/ { print $2 }' <<<"$help")
  for entry in "${entries[@]}"; do
    grep -qF -- "$entry" <<<"$rendered" || fail "veldorc.1 leaves out '$entry' of $command"
  done
done
[ ${#commands[@]} -gt 0 ] && echo "ok: veldorc.1 describes ${commands[*]}"

entry=$prefix/share/applications/veldor.desktop
if ! desktop-file-validate "$entry"; then
  fail "desktop-file-validate rejects veldor.desktop"
fi
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[ -x "$prefix/bin/$exec_program" ] || fail "veldor.desktop starts $exec_program, not installed in bin/"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -n "$(find "$prefix/share/icons/hicolor" -name "$icon.*")" ] ||
  fail "veldor.desktop shows icon $icon, not installed in share/icons/hicolor"

# What a file manager asks: the type of a *.net file, and the application
# for that type. The caches are what the package's triggers make under /usr.
update-mime-database "$prefix/share/mime"
update-desktop-database "$prefix/share/applications"
mkdir -p "$work/home"
# A session whose desktop has the prefix's applications and types.
desktop_env=(env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$work/home"
             XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
             XDG_DATA_DIRS="$prefix/share:/usr/share")
desktop() { "${desktop_env[@]}" "$@"; }
cp "$example" "$work/home/program.net"
type=$(desktop gio info -a standard::content-type "$work/home/program.net" |
       sed -n 's/^ *standard::content-type: //p')
# gio's answer is read whole before it is matched: grep -q stops at the
# first match, and with pipefail the writer's SIGPIPE would fail the test.
handlers=$(desktop gio mime text/x-veldor)
if [ "$type" != text/x-veldor ]; then
  fail "a *.net file is of type '$type', not text/x-veldor"
elif ! grep -q "^Default application .*: veldor.desktop$" <<<"$handlers"; then
  fail "text/x-veldor does not open in veldor.desktop: $handlers"
else
  echo "ok: a *.net file is text/x-veldor and opens in veldor.desktop"
fi

if [ "$python_module" = 1 ]; then
  if PYTHONPATH="$prefix/lib/python3/dist-packages" /usr/bin/python3 -c '
import os, sys, veldor
prefix, example = sys.argv[1], sys.argv[2]
assert veldor.__file__.startswith(prefix + "/"), veldor.__file__
stubs = os.path.join(os.path.dirname(veldor.__file__), "veldor.pyi")
assert os.path.isfile(stubs), stubs + " is missing"
run = veldor.compile_file(example).run()
assert run.vars["sum"] == 55, run.vars
' "$prefix" "$example"; then
    echo "ok: the installed module imports and runs sum_to_n.net"
  else
    fail "the installed Python module does not import or run"
  fi
fi

# check_picture and run_retrying_xvfb.
source "$source_dir/tests/screenshot_checks.sh"

# The installed workbench under xvfb-run, in the scratch home.
workbench() {
  run_retrying_xvfb "$work/out" "${desktop_env[@]}" xvfb-run -a -s "-screen 0 1024x768x24" \
      "$prefix/bin/veldor" --reset-settings "$@"
}

if ! command -v xvfb-run >/dev/null; then
  echo "SKIP: xvfb-run is not installed (scripts/install-deps.sh installs it)"
  [ $failures -eq 0 ] && exit 77
  exit 1
fi

if workbench --run --screenshot "$work/workbench.png" "$example"; then
  check_picture "$work/workbench.png" 571 396
else
  fail "the installed workbench did not open $example"
fi
if workbench --show-help --screenshot "$work/help.png"; then
  check_picture "$work/help.png" 100 100
else
  fail "the installed workbench finds no help page"
fi
if [ -n "${VELDOR_INSTALL_TEST_SHOTS:-}" ]; then
  cp "$work/workbench.png" "$work/help.png" "$VELDOR_INSTALL_TEST_SHOTS"/
fi

[ $failures -eq 0 ]
