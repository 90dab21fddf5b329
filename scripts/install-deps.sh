#!/usr/bin/env bash
# Installs, from Debian packages, everything the build and the tests need.
# Idempotent: does nothing (and says nothing) when all packages are present.
set -euo pipefail

PACKAGES=(
  cmake g++ make bison
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  clang-14 libclang-rt-14-dev
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev xvfb xauth fonts-dejavu-core
  # The viewers the VCD and DOT exports are for; the tests check them with these.
  gtkwave graphviz
  # The Python module, its tests and the notebook they execute.
  python3-dev pybind11-dev python3-numpy python3-scipy python3-matplotlib
  python3-nbclient python3-ipykernel python3-pytest
  # The install test: the man page rendered, the desktop entry and MIME type
  # checked as a file manager reads them; dpkg-shlibdeps for cpack -G DEB.
  groff-base desktop-file-utils shared-mime-info libglib2.0-bin dpkg-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if [[ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)" != *"install ok installed"* ]]; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
