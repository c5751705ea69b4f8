#!/usr/bin/env bash
# Renews tests/golden/pregame_window.png: the sample client's login page as a
# real window shows it. Starts an Xvfb display of 1280 x 800, runs
# scripts/run.sh windowed on it, clicks the server, the channel and Connect
# (the same clicks the headless test makes, in window pixels), and cuts the
# window out of a picture of the screen. Look at the picture before
# committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-tests/golden/pregame_window.png}
display=":$((150 + RANDOM % 100))"
work=$(mktemp -d)
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY="$display"
sleep 1

# The first run builds; the window appears once the build is done.
# The login world moves with the window's clock: left out, as the test leaves it out.
VANTO_NO_BG=1 VANTO_WINDOWED=1 LOCALAPPDATA="$work" scripts/run.sh >"$work/run.log" 2>&1 &
app=$!
wid=$(timeout 900 xdotool search --sync --onlyvisible --name "Vastrelon" | head -n 1)
sleep 2
eval "$(xdotool getwindowgeometry --shell "$wid")"

# Window pixels of the three clicks: the first server line, the first channel
# line, the Connect button (tests/client/client_frame_test.cpp clicks the same).
for point in "467 345" "810 321" "740 511"; do
  set -- $point
  xdotool mousemove $((X + $1)) $((Y + $2)) click 1
  sleep 0.7
done
sleep 1
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out"
echo "window ${WIDTH}x${HEIGHT} at ${X},${Y} written to $out"
