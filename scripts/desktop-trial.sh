#!/usr/bin/env bash
# Tries the program under a real window manager (openbox on Xvfb) beside another
# program, as an operator meets it: opens 고객관리 › 1, switches to the other
# program, and prints the stacking order (lowest first) and every window asking
# to stay above all others; then opens 자료관리 › 3 (the route fares) over the
# caller-ID log, presses Insert, and tells how much of that window's client area
# the screen shows black (a window left undrawn). Pictures of the screen (PNG)
# and the log go to $1 (default /tmp/desktop-trial); the X display is
# $PELMOR_TRIAL_DISPLAY (default :77).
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
export DISPLAY="${PELMOR_TRIAL_DISPLAY:-:77}"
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
# A picture of the screen; with a window id, also the share of that window's
# client area the screen shows black.
shot() {
  local rectangle=()
  [[ $# -gt 1 ]] && read -r -a rectangle < <(xwininfo -id "$2" | awk '/Absolute upper-left X/{x=$NF}
    /Absolute upper-left Y/{y=$NF} /^ *Width/{w=$NF} /^ *Height/{h=$NF} END{print x, y, w, h}')
  python3 "$root/scripts/xshot.py" "$out/$1.png" "${rectangle[@]}"
}

xmessage -geometry 250x150+770+450 "another program" & pids+=($!)
sleep 2
stacking "started beside another program" | tee "$out/stacking.txt"
xdotool windowactivate --sync "$(xdotool search --name 'Pentavo' | head -1)"
xdotool key --clearmodifiers alt+g
sleep 0.5
xdotool key 1
sleep 3
stacking "customer card opened" | tee -a "$out/stacking.txt"
shot card
xdotool windowactivate --sync "$(xdotool search --name xmessage | head -1)"
sleep 3
stacking "switched to the other program" | tee -a "$out/stacking.txt"
shot other
above="$(grep -c 'ABOVE' "$out/stacking.txt" || true)"
echo "windows asking to stay above all others: $above" | tee -a "$out/stacking.txt"

# The route fares over the log: drawn on the screen, and Insert adds a row.
xdotool windowactivate --sync "$(xdotool search --name 'Pentavo' | head -1)"
xdotool key --clearmodifiers alt+d
sleep 0.5
xdotool key 3
sleep 3
fares="$(xdotool getactivewindow)"
xdotool key Insert
sleep 1
{
  echo "== $(xdotool getwindowname "$fares")"
  xwininfo -id "$fares" | grep -E 'Absolute|Width|Height'
  echo "  black in its client area on the screen: $(shot fares "$fares")"
} | tee -a "$out/stacking.txt"
xdotool key Escape
