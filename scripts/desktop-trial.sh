#!/usr/bin/env bash
# Tries the program under a real window manager (openbox on Xvfb) beside another
# program, as an operator meets it: opens 고객관리 › 1, switches to the other
# program, and prints the stacking order (lowest first) and every window asking
# to stay above all others. Screen dumps (xwd) and the log go to $1 (default
# /tmp/desktop-trial).
# Run by hand; needs the built program (scripts/build.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PELMOR_BUILD_DIR:-$root/build}"
out="${1:-/tmp/desktop-trial}"
packages=(xvfb openbox xdotool x11-apps wmctrl)
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" && continue
  sudo_cmd=""
  [[ $(id -u) -ne 0 ]] && sudo_cmd="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${packages[@]}"
  break
done

mkdir -p "$out"
home="$(mktemp -d)"
"$build/pelmor-mkdata" "$home" "$root/sys" >/dev/null
export DISPLAY=:77
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$home"' EXIT
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp & pids+=($!)
sleep 1
openbox & pids+=($!)
sleep 1
PELMOR_HOME="$home" "$build/pelmor" >"$out/pelmor.log" 2>&1 & pids+=($!)
sleep 4

stacking() {
  echo "== $1 (lowest first)"
  for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//; s/,//g'); do
    state="$(xprop -id "$id" _NET_WM_STATE 2>/dev/null | sed 's/.*= *//; s/_NET_WM_STATE_//g')"
    printf '  %s %-40s %s\n' "$id" "$(xdotool getwindowname "$id" 2>/dev/null)" "$state"
  done
}
shot() { xwd -root -silent -out "$out/$1.xwd"; }

stacking "started" | tee "$out/stacking.txt"
xdotool windowactivate --sync "$(xdotool search --name 'Pentavo' | head -1)"
xdotool key --clearmodifiers alt+g
sleep 0.5
xdotool key 1
sleep 3
xmessage -geometry 250x150+770+450 "another program" & pids+=($!)
sleep 2
stacking "customer card opened, then another program" | tee -a "$out/stacking.txt"
shot card
xdotool windowactivate --sync "$(xdotool search --name xmessage | head -1)"
sleep 3
stacking "switched to the other program" | tee -a "$out/stacking.txt"
shot other
above="$(grep -c 'ABOVE' "$out/stacking.txt" || true)"
echo "windows asking to stay above all others: $above" | tee -a "$out/stacking.txt"
