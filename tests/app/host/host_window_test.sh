#!/usr/bin/env bash
# jotwell.exe as a user starts it, under Wine on the display this test was given: the program
# exits with 1 and shows no window when its data folder has no app.so; with the test module as
# app.so it shows its window at the first frame with that frame in it, takes clicks and typing,
# hands the module its arguments, and ends with 0 when the window is closed. The screenshot is
# kept in the output folder.
set -euo pipefail
while (($#)); do
  case $1 in
    --exe) exe=$2 ;; --engine) engine=$2 ;; --plugin) plugin=$2 ;; --app) app=$2 ;;
    --data) data=$2 ;; --out) out=$2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$here/../../../cmake/wine-run
rm -rf "$out"
mkdir -p "$out"

fail() { echo "FAIL: $*" >&2; exit 1; }

# An install-like folder: the program, the two libraries it imports, the data folder.
layout() {
  local folder=$1
  mkdir -p "$folder/data"
  cp "$exe" "$engine" "$plugin" "$folder/"
  cp "$data/icudtl.dat" "$folder/data/"
  cp -r "$data/assets" "$folder/data/"
}

visible_window() { xdotool search --onlyvisible --name '^Jotwell$' 2>/dev/null | head -1 || true; }

# 1. No app.so: exit code 1, and no window is ever shown.
layout "$out/no-app"
set +e
(cd / && "$wine_run" "$out/no-app/jotwell.exe") &
pid=$!
shown=
while kill -0 "$pid" 2>/dev/null; do
  [[ -n $(visible_window) ]] && shown=yes
  sleep 0.1
done
wait "$pid"
code=$?
set -e
((code == 1)) || fail "without app.so the exit code is $code, not 1"
[[ -z $shown ]] || fail "without app.so a window was shown"

# 2. The test module as app.so, started from another folder than its own.
layout "$out/app"
cp "$app" "$out/app/data/app.so"
export JW_HOST_TEST_REPORT=$out/report.txt
(cd / && "$wine_run" "$out/app/jotwell.exe" one "two words" "") &
pid=$!
window=
for _ in $(seq 600); do
  window=$(visible_window)
  [[ -n $window ]] && break
  kill -0 "$pid" 2>/dev/null || fail "jotwell.exe ended before showing its window"
  sleep 0.1
done
[[ -n $window ]] || fail "no window within 60 seconds"
grep -q '^frame$' "$out/report.txt" || fail "the window was shown before the first frame"

# The first frame: teal, with the white card at logical (40, 40)-(240, 140) of the client area,
# found as the bounding box of the teal pixels.
sleep 0.5
import -window root "$out/window.png"
convert "$out/window.png" -depth 8 "rgb:$out/window.rgb"
read -r left top < <(python3 - "$out/window.rgb" $(identify -format "%w %h" "$out/window.png") <<'PY'
import sys
data, width, height = open(sys.argv[1], "rb").read(), int(sys.argv[2]), int(sys.argv[3])
def colour(x, y):
    i = 3 * (y * width + x)
    return data[i:i + 3].hex()
teal = [(x, y) for y in range(0, height, 2) for x in range(0, width, 2) if colour(x, y) == "009688"]
if not teal:
    sys.exit("no teal frame on the screen")
left = min(x for x, _ in teal)
top = min(y for _, y in teal)
left -= colour(left - 1, top + 200) == "009688"
top -= colour(left + 200, top - 1) == "009688"
checks = [((140, 90), "ffffff", "the card"), ((250, 90), "009688", "right of the card"),
          ((140, 150), "009688", "below the card"), ((39, 39), "009688", "above left of it"),
          ((40, 40), "ffffff", "the card's first pixel"), ((239, 139), "ffffff", "its last")]
for (x, y), want, what in checks:
    got = colour(left + x, top + y)
    if got != want:
        sys.exit(f"{what} at ({x}, {y}) of the client area is {got}, not {want}")
print(left, top)
PY
) || fail "the window does not show the module's frame"
# Input: a click on the card and typing reach the module.
xdotool mousemove $((left + 100)) $((top + 60)) click 1
xdotool type --delay 50 "hi"
for _ in $(seq 100); do
  grep -q '^characters i$' "$out/report.txt" && break
  sleep 0.1
done
grep -q '^pointer down 100,60$' "$out/report.txt" || fail "the click did not arrive at (100, 60)"
grep -q '^characters h$' "$out/report.txt" || fail "typing did not arrive"

# Closing: Alt+F4 asks the module, which answers at once; the program ends with 0.
xdotool key alt+F4
set +e
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid"
code=$?
set -e
((code == 0)) || fail "after closing the exit code is $code, not 0"
grep -q '^arguments \[one\] \[two words\] \[\]$' "$out/report.txt" ||
  fail "the arguments did not arrive: $(grep arguments "$out/report.txt")"
grep -q '^close requested$' "$out/report.txt" || fail "the close request did not reach the module"
grep -q '^stopped$' "$out/report.txt" || fail "the module was not stopped"
# 3. A module that never answers a close request: the window closes by itself after 5 seconds.
rm -f "$out/report.txt"
export JW_HOST_TEST_CLOSE=never
(cd / && "$wine_run" "$out/app/jotwell.exe") &
pid=$!
window=
for _ in $(seq 600); do
  window=$(visible_window)
  [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || fail "no window within 60 seconds (module that never answers)"
xdotool mousemove --window "$window" 50 50 key alt+F4
for _ in $(seq 50); do grep -q '^close requested$' "$out/report.txt" && break; sleep 0.1; done
grep -q '^close requested$' "$out/report.txt" || fail "the close request did not reach the module"
asked=$(date +%s%N)
set +e
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid"
code=$?
set -e
waited=$((($(date +%s%N) - asked) / 1000000))
((code == 0)) || fail "after the close time-out the exit code is $code, not 0"
((waited >= 4500)) || fail "the window closed after $waited ms, before the module's time was up"
echo "host window test passed; screenshot: $out/window.png"
