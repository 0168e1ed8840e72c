#!/usr/bin/env bash
# Black-box check of the main window on a real X server (Xvfb, no window manager), driven
# with xdotool and read with xwininfo: it opens at the designed size, centred; it can be resized
# to 1000x800 and its panes grow; closed and started again it comes back at that size and
# place; and on a 1280x1024 screen at QT_SCALE_FACTOR=2 its top is on the screen.
# Usage: window_on_xvfb.sh APP_DIR   (the program's folder in the build tree)
# Run it inside xvfb-run -s "-screen 0 1280x1024x24"; scripts/check-window.sh does.
set -euo pipefail
app_dir=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
# A program folder of its own, so the settings file lands there and nowhere else.
cp -r "$app_dir/." "$work/"
rm -f "$work/Ravozuv.ini"
ini=$work/Ravozuv.ini
export QT_QPA_PLATFORM=xcb
export QT_USE_NATIVE_WINDOWS=1 # every control an X window of its own, so xwininfo sees the panes
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"

fail() { echo "FAIL: $*" >&2; exit 1; }

start() {
  "$work/ravozuv" >"$work/out.log" 2>&1 &
  pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^FREE Ravozuv$' | head -n1)
  [ -n "$window" ] || fail "no window"
  sleep 1
}

stop() {
  /usr/bin/python3 "$here/close_window.py" "$window"
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  ! kill -0 "$pid" 2>/dev/null || fail "the program did not end when its window was closed"
  wait "$pid" || true
  pid=
}

# "X Y W H" of the window.
geometry() {
  xwininfo -id "$window" | awk '
    /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

expect_geometry() {
  local got
  got=$(geometry)
  [ "$got" = "$1" ] || fail "$2: window at $got, expected $1"
  echo "ok: $2 ($got)"
}

# The controls' X windows of a size, anywhere below the main window.
count_children() {
  xwininfo -tree -id "$window" | grep -c -- " $1+" || true
}

echo "== first start, no [Window] section"
start
read -r x y w h <<<"$(geometry)"
[ "$w $h" = "528 545" ] || fail "first start: $w x $h"
[ $((x - (1280 - 528) / 2)) -ge -1 ] && [ $((x - (1280 - 528) / 2)) -le 1 ] ||
  fail "first start not centred: x=$x"
[ "$y" -ge 0 ] && [ $((y + h)) -le 1024 ] || fail "first start off the screen: y=$y"
echo "ok: designed size, centred ($x $y $w $h)"
[ "$(count_children 478x180)" -ge 2 ] || fail "panes not at their designed 478x180"

echo "== resized to 1000x800 and moved"
xdotool windowsize "$window" 1000 800
xdotool windowmove "$window" 100 50
sleep 1
expect_geometry "100 50 1000 800" "resized"
[ "$(count_children 950x307)" -ge 1 ] && [ "$(count_children 950x308)" -ge 1 ] ||
  fail "the panes did not grow: $(xwininfo -tree -id "$window" | grep -c 478x180) still 478x180"
echo "ok: the panes grew to 950x307 and 950x308"
stop
grep -q '^\[Window\]' "$ini" || fail "no [Window] section written"
echo "ok: settings file keeps it: $(tr '\n' ' ' <"$ini" | grep -o '\[Window\].*')"

echo "== restarted"
start
expect_geometry "100 50 1000 800" "back at its size and place"
stop

echo "== QT_SCALE_FACTOR=2 on 1280x1024, first start"
export QT_SCALE_FACTOR=2
rm -f "$ini"
start
read -r x y w h <<<"$(geometry)"
[ "$y" -ge 0 ] || fail "scale 2: the window's top is at y=$y"
[ $((y + h)) -le 1024 ] && [ $((x + w)) -le 1280 ] || fail "scale 2: cut at $x $y $w $h"
echo "ok: scale 2, whole window on the screen ($x $y $w $h)"
stop

echo "== QT_SCALE_FACTOR=2 with the 1000x800 place kept at scale 1"
printf '[Window]\nLeft=100\nTop=50\nWidth=1000\nHeight=800\nMaximized=0\n' >"$ini"
start
read -r x y w h <<<"$(geometry)"
[ "$y" -ge 0 ] && [ $((y + h)) -le 1024 ] && [ $((x + w)) -le 1280 ] ||
  fail "scale 2, stored place: $x $y $w $h"
echo "ok: scale 2, stored place fitted to the screen ($x $y $w $h)"
stop
echo "PASS"
