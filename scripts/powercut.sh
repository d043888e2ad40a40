#!/usr/bin/env bash
# The data folder's own machine losing its power while four PCs work at the
# desk, emulated on a real file system, run by hand (root: loop devices,
# mounts, fsfreeze):
#   scripts/powercut.sh [rounds, default 20] [build folder, default build]
# Each round makes an ext4 file system in an image file and runs
# DeskLoadBench's four desk processes on it through a loop device. The image
# lies on a second file system of its own; at a random moment that one is
# frozen: from then on nothing more the loop device is asked to write
# reaches the image (the writers wait), and a copy of the image taken then
# is the disk as the power cut left it. The copy is checked with e2fsck,
# mounted and checked by PowerCutCheck (the open as the next start does
# it, every closing whole, every tag against a rebuild)
# and by the other engine's hbnsx on every table.
# Prints one line a round and the totals: rounds with torn units, rounds
# with bad tags.
set -euo pipefail

rounds="${1:-20}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${2:-$root/build}" && pwd)"
desk="$build/bench/DeskLoadBench"
check="$build/bench/PowerCutCheck"
hbnsx="${HBNSX:-/work/shared/tools/hbnsx}"
date_of_bench="2026.12.10"   # the day DeskLoadBench works on

[[ $(id -u) == 0 ]] || { echo "run as root (loop devices, mounts, fsfreeze)" >&2; exit 2; }
for tool in "$desk" "$check"; do
  [[ -x "$tool" ]] || { echo "missing $tool: build with -DPELMOR_BUILD_BENCH=ON" >&2; exit 2; }
done

work="$(mktemp -d /var/tmp/pelmor-powercut.XXXXXX)"
host="$work/host"      # the file system holding the desk's disk image
mnt="$work/mnt"        # the desk's file system
cut="$work/cut.img"    # the disk as the power cut left it
mkdir -p "$host" "$mnt"
host_loop=""
loop=""
desk_pid=""

detach() {  # the mount at $1 and the loop device named by the variable $2
  mountpoint -q "$1" && { umount "$1" 2>/dev/null || umount -l "$1"; }
  local dev="${!2}"
  if [[ -n "$dev" ]]; then
    losetup -d "$dev" 2>/dev/null || true
    printf -v "$2" ''
  fi
}

cleanup() {
  fsfreeze -u "$host" 2>/dev/null || true
  if [[ -n "$desk_pid" ]]; then
    # Only the processes this script started: the bench and its children.
    for child in $(pgrep -P "$desk_pid" || true); do kill -9 "$child" 2>/dev/null || true; done
    kill -9 "$desk_pid" 2>/dev/null || true
    wait "$desk_pid" 2>/dev/null || true
    desk_pid=""
  fi
  detach "$mnt" loop
}
trap 'cleanup; detach "$host" host_loop; rm -rf "$work"' EXIT

truncate -s 1G "$work/host.img"
mkfs.ext4 -q -F "$work/host.img"
host_loop="$(losetup -f --show "$work/host.img")"
mount "$host_loop" "$host"

torn=0
badtags=0
for round in $(seq 1 "$rounds"); do
  rm -f "$host/disk.img" "$cut"
  truncate -s 256M "$host/disk.img"
  mkfs.ext4 -q -F "$host/disk.img"
  loop="$(losetup -f --show "$host/disk.img")"
  mount "$loop" "$mnt"

  "$desk" 30 "$mnt" >"$work/desk.log" 2>&1 &
  desk_pid=$!
  # The folder is made in the first seconds; the cut comes while the four
  # desks save, assign, cancel and close.
  sleep "$(awk -v s="$RANDOM" 'BEGIN { srand(s); printf "%.2f", 4 + rand() * 20 }')"
  fsfreeze -f "$host"
  cp --sparse=always "$host/disk.img" "$cut"
  fsfreeze -u "$host"
  cleanup

  fsck_code=0
  e2fsck -fy "$cut" >"$work/fsck.log" 2>&1 || fsck_code=$?
  loop="$(losetup -f --show "$cut")"
  mount "$loop" "$mnt"
  folder="$(ls -d "$mnt"/pelmor-bench-deskload-* 2>/dev/null | head -1 || true)"
  round_torn=0
  round_bad=0
  if [[ -z "$folder" ]]; then
    result="no data folder on the disk yet"
  else
    result="$("$check" "$folder" "$date_of_bench" 2>&1 || true)"
    if grep -q "^reception\|^customer\|^open\|intent file" <<<"$result"; then round_torn=1; fi
    if grep -q "^tag differs\|^rebuild" <<<"$result"; then round_bad=1; fi
    if [[ -x "$hbnsx" ]]; then
      for dbf in "$folder"/*.DBF; do
        [[ -f "${dbf%.DBF}.NSX" ]] || continue
        if ! out="$("$hbnsx" "$dbf" 2>&1)"; then
          round_bad=1
          result+=$'\n'"hbnsx $(basename "$dbf"): $(tail -1 <<<"$out")"
        fi
      done
    fi
  fi
  torn=$((torn + round_torn))
  badtags=$((badtags + round_bad))
  printf 'round %2d: e2fsck %d, torn %d, bad tags %d: %s\n' "$round" "$fsck_code" "$round_torn" \
    "$round_bad" "$(tr '\n' ';' <<<"$result" | cut -c1-300)"
  detach "$mnt" loop
done
echo "rounds $rounds, with torn units $torn, with bad tags $badtags"
