#!/usr/bin/env bash
# Runs the killed-run tests cutting each maintenance run at every point it
# reaches, not only at the first, middle and last ones the suite takes
# (tens of minutes). Build first (scripts/build.sh -DPELMOR_BUILD_TESTS=ON).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PELMOR_BUILD_DIR:-$root/build}"
PELMOR_EVERY_CUT=1 QT_QPA_PLATFORM=offscreen \
  "$build/tests/data/tests_data" --gtest_filter='KilledAtPoints.*'
