#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz and runs them.
#   scripts/fuzz.sh                  every target, 60 seconds each, one after another
#   scripts/fuzz.sh Table 600        one target for ten minutes
#   scripts/fuzz.sh all 600          every target, ten minutes each
# Each run starts from the target's seeds (tests/fuzz/seeds/<target>) and
# keeps what it learns in build-fuzz/corpus/<target>; an input that breaks a
# target is written to build-fuzz/findings/<target>/. Add it to the seeds
# once it is mended, so every build replays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PELMOR_FUZZ_BUILD:-$root/build-fuzz}
target=${1:-all}
seconds=${2:-60}

packages=(clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=""
  [[ $(id -u) -ne 0 ]] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [[ ! -f $build/build.ninja ]]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPELMOR_FUZZ=ON -DPELMOR_BUILD_TESTS=OFF -DPELMOR_BUILD_BENCH=OFF
fi
targets=()
if [[ $target == all ]]; then
  for f in "$root"/tests/fuzz/*Fuzz.cpp; do
    n=$(basename "$f" Fuzz.cpp)
    targets+=("$n")
  done
else
  targets=("$target")
fi
nice ninja -C "$build" -j"${PELMOR_FUZZ_JOBS:-3}" "${targets[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen
# The targets that write files (tables, archives, INI files) run many times
# faster in memory, where a flush to disk costs nothing.
[[ -w /dev/shm ]] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for n in "${targets[@]}"; do
  corpus=$build/corpus/$n findings=$build/findings/$n
  mkdir -p "$corpus" "$findings"
  echo "== $n: $seconds s"
  nice "$build/tests/fuzz/fuzz_$n" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -artifact_prefix="$findings/" -print_final_stats=1 \
    "$corpus" "$root/tests/fuzz/seeds/$n" || status=1
done
exit $status
