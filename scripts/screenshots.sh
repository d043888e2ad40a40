#!/usr/bin/env bash
# Renders the main windows over the tests' sample data folder into docs/ as
# PNG pictures (offscreen, on the office's 1024x768 screen), for the README.
# Usage: scripts/screenshots.sh [build folder]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
ninja -C "$build" -j3 tests_windows pelmor-chartshot
mkdir -p "$root/docs"
PELMOR_PICTURES="$root/docs" \
QT_QPA_PLATFORM="offscreen:configfile=$root/tests/windows/OfficeScreen.json" \
  "$build/tests/windows/tests_windows" --gtest_filter='WindowPictures.*'
# The sales chart in its opening 3D view, as bars and as a pie.
for kind in bar pie; do
  QT_QPA_PLATFORM=offscreen "$build/pelmor-chartshot" "$root/docs/chart-3d-$kind.png" "$kind" sales
done
# Ten shops' chart turned by the rotation bar: the bars by 30 degrees, the
# pie seen from 20 degrees above.
QT_QPA_PLATFORM=offscreen "$build/pelmor-chartshot" "$root/docs/chart-3d-bar-turned.png" bar shops 30
QT_QPA_PLATFORM=offscreen "$build/pelmor-chartshot" "$root/docs/chart-3d-pie-turned.png" pie shops 20
ls -l "$root"/docs/*.png
