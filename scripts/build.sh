#!/usr/bin/env bash
# Configures and builds into build/ (or $PELMOR_BUILD_DIR), with $PELMOR_JOBS jobs (default: every core).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PELMOR_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" --parallel "${PELMOR_JOBS:-$(nproc)}"
