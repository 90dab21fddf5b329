# Shell functions for the tests that start the workbench under xvfb-run and
# check the picture it leaves. Sourced; the sourcing script defines
# fail MESSAGE, which records a failure and goes on.

# check_picture FILE MIN_WIDTH MIN_HEIGHT: FILE has the PNG signature and a
# width and height of at least the given size, read from the IHDR chunk.
check_picture() {
  local file=$1 min_width=$2 min_height=$3
  if [ ! -s "$file" ]; then
    fail "no picture written to $file"
    return
  fi
  if [ "$(head -c 8 "$file" | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ]; then
    fail "$file is not a PNG"
    return
  fi
  local width height
  width=$((16#$(od -An -tx1 -j16 -N4 "$file" | tr -d ' \n')))
  height=$((16#$(od -An -tx1 -j20 -N4 "$file" | tr -d ' \n')))
  if [ "$width" -lt "$min_width" ] || [ "$height" -lt "$min_height" ]; then
    fail "$file is $width x $height, smaller than $min_width x $min_height"
    return
  fi
  echo "ok: $file, $width x $height"
}

# run_retrying_xvfb OUTPUT COMMAND...: runs COMMAND (an xvfb-run command
# line) with its output in OUTPUT, once more if the X server could not
# start (another xvfb-run may have taken its display), then prints OUTPUT
# without Qt's XDG_RUNTIME_DIR notes. Returns COMMAND's status.
run_retrying_xvfb() {
  local output=$1 attempt status
  shift
  for attempt in 1 2; do
    timeout 120 "$@" >"$output" 2>&1
    status=$?
    if [ $status -eq 0 ] || ! grep -q "Xvfb failed to start" "$output"; then break; fi
  done
  grep -v "XDG_RUNTIME_DIR" "$output"
  return $status
}
