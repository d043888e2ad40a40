#!/usr/bin/env bash
# Renders the main windows over the tests' sample data folder into docs/ as
# PNG pictures (offscreen, on the office's 1024x768 screen), for the README.
# Usage: scripts/screenshots.sh [build folder]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
ninja -C "$build" -j3 tests_windows
mkdir -p "$root/docs"
PELMOR_PICTURES="$root/docs" \
QT_QPA_PLATFORM="offscreen:configfile=$root/tests/windows/OfficeScreen.json" \
  "$build/tests/windows/tests_windows" --gtest_filter='WindowPictures.*'
ls -l "$root"/docs/*.png
