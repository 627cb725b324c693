#!/usr/bin/env bash
# jotwell.exe with the real app.so, installed by `cmake --install`, under Wine on the display this
# test was given, with the embedded backend and a fresh profile: the login page shows, a click
# switches it to account creation, and closing the window ends the program with exit code 0.
# What is on screen is read back by text recognition; the screenshots stay in the output folder.
set -euo pipefail
while (($#)); do
  case $1 in
    --cmake) cmake=$2 ;; --build) build=$2 ;; --out) out=$2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$here/../../../cmake/wine-run
rm -rf "$out"
mkdir -p "$out"

fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$out/install" >/dev/null
[[ -f $out/install/data/app.so ]] || fail "the install tree has no data/app.so"

# A fresh profile: no accounts, notes, remembered credentials or preferences of earlier runs.
export JW_WINE_BUILD_DIR=$build
prefix=$build/wineprefix
rm -rf "$prefix"/drive_c/users/*/AppData/Local/Jotwell "$prefix"/drive_c/users/*/AppData/Roaming/Jotwell

visible_window() { xdotool search --onlyvisible --name '^Jotwell$' 2>/dev/null | head -1 || true; }

# The words in the window with their centres on the screen, one "x y word" line each. One thread:
# the machine is shared with the build's other tests.
words_on_screen() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$window")"
  import -window root "$out/screen.png"
  convert "$out/screen.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage -colorspace gray "$out/window.png"
  OMP_THREAD_LIMIT=1 tesseract "$out/window.png" - --psm 11 tsv 2>/dev/null |
    awk -F'\t' -v x="$X" -v y="$Y" \
      'NR > 1 && $12 != "" && $11 > 30 { print x + int($7 + $9 / 2), y + int($8 + $10 / 2), $12 }'
}

# Waits until every one of the words shows; keeps the screenshot as $1.png.
wait_for_words() {
  local name=$1
  shift
  local words missing
  for _ in $(seq 30); do
    words=$(words_on_screen)
    missing=
    for w in "$@"; do
      grep -q " $w\$" <<<"$words" || missing+=" $w"
    done
    if [[ -z $missing ]]; then
      cp "$out/window.png" "$out/$name.png"
      echo "$words" >"$out/$name.txt"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || fail "jotwell.exe ended while waiting for:$missing"
    sleep 0.5
  done
  cp "$out/window.png" "$out/$name.png"
  fail "not on screen:$missing (seen: $(tr '\n' ' ' <<<"$words"))"
}

# Clicks the centre of the first shown word $1 (after the $2-th, counting from 1).
click_word() {
  local at
  at=$(grep " $1\$" "$out/$current.txt" | sed -n "${2:-1}p")
  [[ -n $at ]] || fail "no \"$1\" to click on $current"
  read -r x y _ <<<"$at"
  xdotool mousemove "$x" "$y" click 1
  sleep 0.3
}

start() {
  (cd / && "$wine_run" "$out/install/jotwell.exe") &
  pid=$!
  local started
  started=$(date +%s%N)
  window=
  for _ in $(seq 600); do
    window=$(visible_window)
    [[ -n $window ]] && break
    kill -0 "$pid" 2>/dev/null || fail "jotwell.exe ended before showing its window"
    sleep 0.1
  done
  [[ -n $window ]] || fail "no window within 60 seconds"
  echo "window shown $((($(date +%s%N) - started) / 1000000)) ms after launch"
}

close_and_expect_exit_code_0() {
  xdotool key --window "$window" alt+F4
  set +e
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "jotwell.exe did not end after its window closed"; }
  wait "$pid"
  local code=$?
  set -e
  ((code == 0)) || fail "after closing the exit code is $code, not 0"
}

# The login page, its switch to account creation by a click, and closing.
start
current=login
# (Text on the filled buttons is not read back: the words around them are.)
wait_for_words login Jotwell Email Password account? Create
click_word Create
current=create
wait_for_words create Already have Sign
close_and_expect_exit_code_0
echo "app end-to-end test passed; screenshots in $out"
