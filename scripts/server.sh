#!/usr/bin/env bash
# Installs what is missing, builds pelmor-server and serves the data folder
# $PELMOR_HOME (default ~/pelmor, prepared as scripts/run.sh prepares it when
# it holds no tables, with a random server password of its own in
# LOG/SLUSER.INI [SERVER] LINKPASS, where its PCs read it) to the office's PCs
# in client/server mode. Further arguments go to pelmor-server (--address,
# --port, --password).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="${PELMOR_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "${PELMOR_JOBS:-$(nproc)}" --target pelmor-server pelmor-mkdata
home="${PELMOR_HOME:-$HOME/pelmor}"
mkdir -p "$home"
if [[ ! -e "$home/DRD.DBF" ]]; then
  "$build/pelmor-mkdata" "$home" "$root/sys"
fi
exec "$build/pelmor-server" "$@" "$home"
