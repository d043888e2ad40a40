#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
# Under CI (CI=true) a compiler warning fails the build.
bash "$root/scripts/build.sh" -DPELMOR_BUILD_TESTS=ON -DPELMOR_BUILD_BENCH=ON -DPELMOR_WERROR="${CI:+ON}"
build="${PELMOR_BUILD_DIR:-$root/build}"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --no-tests=error --output-on-failure --parallel "${PELMOR_JOBS:-$(nproc)}" --timeout 600
