#!/usr/bin/env bash
# The data folder's own machine losing its power while four PCs work at the
# desk, emulated on a real file system, run by hand (root: loop devices,
# mounts, the kernel's writeback settings):
#   scripts/powercut.sh [rounds, default 20] [build folder, default build]
# DESK=path runs another DeskLoadBench (an older build's) against this
# build's PowerCutCheck.
#
# Each round makes an ext4 file system in an image file and mounts it
# through a loop device with a journal commit interval of ten minutes,
# while the kernel's periodic writeback is off: so only what the program
# flushes (and what those flushes take along, as ext4 does) reaches the
# image file. DeskLoadBench's four desk processes work on it; at a random
# moment they are all stopped at once, the image file is copied (it holds
# exactly what the disk would hold had the power gone then) and they are
# killed. The copy is checked with e2fsck, mounted on a second loop device
# and checked by PowerCutCheck (the open as the next start does it, every
# closing whole, every tag against a rebuild, no index found damaged) and
# by the other engine's hbnsx on every table. The writeback settings are
# put back at the end, whatever happens.
# Prints one line a round and the totals: rounds with torn units, rounds
# with bad tags.
set -euo pipefail

rounds="${1:-20}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${2:-$root/build}" && pwd)"
desk="${DESK:-$build/bench/DeskLoadBench}"
check="$build/bench/PowerCutCheck"
hbnsx="${HBNSX:-$root/../shared/tools/hbnsx}"
date_of_bench="2026.12.10"   # the day DeskLoadBench works on

[[ $(id -u) == 0 ]] || { echo "run as root (loop devices, mounts, sysctl)" >&2; exit 2; }
for tool in "$desk" "$check"; do
  [[ -x "$tool" ]] || { echo "missing $tool: build with -DPELMOR_BUILD_BENCH=ON" >&2; exit 2; }
done

work="$(mktemp -d /var/tmp/pelmor-powercut.XXXXXX)"
mnt="$work/mnt"        # the desk's file system
image="$work/disk.img" # its disk
cut="$work/cut.img"    # the disk as the power cut left it
mkdir -p "$mnt"
loop=""
desk_group=""
writeback="$(sysctl -n vm.dirty_writeback_centisecs)"
expire="$(sysctl -n vm.dirty_expire_centisecs)"

detach() {  # the mount at $mnt and its loop device
  mountpoint -q "$mnt" && { umount "$mnt" 2>/dev/null || umount -l "$mnt"; }
  if [[ -n "$loop" ]]; then
    losetup -d "$loop" 2>/dev/null || true
    loop=""
  fi
}

stop_desks() {  # only the processes this script started: the bench's group
  if [[ -n "$desk_group" ]]; then
    kill -KILL -- "-$desk_group" 2>/dev/null || true
    { wait "$desk_group"; } 2>/dev/null || true
    desk_group=""
  fi
}

cleanup() {
  stop_desks
  detach
  sysctl -q vm.dirty_writeback_centisecs="$writeback" vm.dirty_expire_centisecs="$expire"
  rm -rf "$work"
}
trap cleanup EXIT

# Waits until every process of the group is stopped, so that no flush it
# asked for is still on its way to the image.
wait_stopped() {
  local pids state
  for _ in $(seq 1 500); do
    pids="$(pgrep -g "$1" || true)"
    state=""
    for p in $pids; do state+="$(awk '{ print $3 }' "/proc/$p/stat" 2>/dev/null || true)"; done
    [[ -z "$(tr -d 'TtZ' <<<"$state")" ]] && return 0
    sleep 0.01
  done
  echo "the desks did not stop" >&2
  return 1
}

sysctl -q vm.dirty_writeback_centisecs=0 vm.dirty_expire_centisecs=360000

torn=0
badtags=0
for round in $(seq 1 "$rounds"); do
  rm -f "$image" "$cut"
  truncate -s 256M "$image"
  mkfs.ext4 -q -F "$image"
  loop="$(losetup -f --show "$image")"
  mount -o commit=600 "$loop" "$mnt"

  setsid "$desk" 40 "$mnt" >"$work/desk.log" 2>&1 &
  desk_group=$!
  # The folder as the bench made it is on the disk once the four desks are
  # forked: an office's folder was there before the power went.
  for _ in $(seq 1 1200); do
    (( $(pgrep -c -g "$desk_group" || true) >= 5 )) && break
    sleep 0.05
  done
  sync -f "$mnt"
  # The cut comes while the four desks save, assign, cancel and close.
  sleep "$(awk -v s="$RANDOM" 'BEGIN { srand(s); printf "%.2f", 2 + rand() * 20 }')"
  kill -STOP -- "-$desk_group"
  wait_stopped "$desk_group"
  cp --sparse=always "$image" "$cut"
  stop_desks
  detach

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
    if grep -q "^reception\|^customer\|^open\|intent file\|^table damaged" <<<"$result"; then
      round_torn=1
    fi
    if grep -q "^tag differs\|^rebuild\|^index rebuilt" <<<"$result"; then round_bad=1; fi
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
  detach
done
echo "rounds $rounds, with torn units $torn, with bad tags $badtags"
