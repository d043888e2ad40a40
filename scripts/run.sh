#!/usr/bin/env bash
# Installs what is missing, builds, prepares the default data folder when
# there is none, and starts pelmor on it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" -DPELMOR_BUILD_TESTS=OFF -DPELMOR_BUILD_BENCH=OFF
build="${PELMOR_BUILD_DIR:-$root/build}"
home="${PELMOR_HOME:-$HOME/pelmor}"
mkdir -p "$home"
# A new data folder gets its tables; every start brings the shipped report
# templates the folder lacks (an office's own edited copies are kept).
if [[ ! -e "$home/DRD.DBF" ]]; then
  "$build/pelmor-mkdata" "$home" "$root/sys"
else
  "$build/pelmor-mkdata" --templates-only "$home" "$root/sys"
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "No display: starting offscreen." >&2
  export QT_QPA_PLATFORM=offscreen
fi
PELMOR_HOME="$home" exec "$build/pelmor"
