#!/usr/bin/env bash
# jotwell.exe with the real app.so, installed by `cmake --install`, under Wine on the display this
# test was given, with the embedded backend, in a Wine prefix of its own made afresh (no accounts,
# notes, remembered credentials or preferences of earlier runs). Driven by real input as a user
# would: an account is created by typing into the login page, a note is written and its card
# shows on the home screen; the window closes with exit code 0. Started again, the program signs
# in by itself and shows the note's card. What is on screen is read back by text recognition; the
# screenshots stay in the output folder.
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

# cmake/wine-run makes the prefix in the folder it is given; the private Wine server of this
# prefix ends with the test, and so does the prefix once the test passed.
export JW_WINE_BUILD_DIR=$out
export WINEPREFIX=$out/wineprefix
finish() {
  wineserver -k 2>/dev/null || true
}
trap finish EXIT

visible_window() { xdotool search --onlyvisible --name '^Jotwell$' 2>/dev/null | head -1 || true; }

# The words in the window with their boxes in the window, one "x y width height word" line each.
# One recognition thread: the machine is shared with the build's other tests.
words_on_screen() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$window")"
  import -window root "$out/screen.png"
  convert "$out/screen.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$out/window.png"
  convert "$out/window.png" -colorspace gray "$out/window-gray.png"
  OMP_THREAD_LIMIT=1 tesseract "$out/window-gray.png" - --psm 11 tsv 2>/dev/null |
    awk -F'\t' 'NR > 1 && $12 != "" && $11 > 30 { print $7, $8, $9, $10, $12 }'
}

# A line of words_on_screen that reads the word $1, which recognition may have read with a stray
# mark after it (a comma, the caret as "|").
word_pattern() {
  printf ' %s[[:punct:]]?$' "$(sed 's/[][\.*^$+?(){}|/]/\\&/g' <<<"$1")"
}

# Waits until every one of the words shows (the screen is read again and again for up to a
# minute); keeps the screenshot as $1.png and its words as $1.txt.
wait_for_words() {
  local name=$1
  shift
  local words missing deadline=$((SECONDS + 60))
  while :; do
    words=$(words_on_screen)
    missing=
    for w in "$@"; do
      grep -qE "$(word_pattern "$w")" <<<"$words" || missing+=" $w"
    done
    if [[ -z $missing ]]; then
      cp "$out/window.png" "$out/$name.png"
      echo "$words" >"$out/$name.txt"
      current=$name
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || fail "jotwell.exe ended while waiting for:$missing"
    ((SECONDS < deadline)) || break
    sleep 0.5
  done
  cp "$out/window.png" "$out/$name.png"
  fail "not on screen:$missing (seen: $(awk '{print $5}' <<<"$words" | tr '\n' ' '))"
}

# The box "x y width height" in the window of the first shown word $1 (the $2-th, counting from 1)
# on the screen last read.
box_of() {
  local at
  at=$(grep -E "$(word_pattern "$1")" "$out/$current.txt" | sed -n "${2:-1}p")
  [[ -n $at ]] || fail "no \"$1\" on $current"
  cut -d' ' -f1-4 <<<"$at"
}

# A click at x y of the window.
click_at() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + $1)) $((Y + $2)) click 1
  sleep 0.3
}

# Clicks the centre of the word $1 (the $2-th).
click_word() {
  local box x y w h
  box=$(box_of "$@")
  read -r x y w h <<<"$box"
  click_at $((x + w / 2)) $((y + h / 2))
}

# Types the text into whatever has the keyboard focus, as the keyboard would.
type_text() {
  xdotool type --delay 40 "$1"
  sleep 0.3
}

# Fails unless the word $1's box on the screen last read holds its text: pixels that differ from
# the background around it.
expect_text_region() {
  local box x y w h spread
  box=$(box_of "$1")
  read -r x y w h <<<"$box"
  spread=$(convert "$out/$current.png" -crop "${w}x${h}+$x+$y" +repage -colorspace gray \
    -format '%[fx:standard_deviation]' info:)
  awk -v s="$spread" 'BEGIN { exit !(s > 0.1) }' ||
    fail "the box of \"$1\" on $current is as plain as a background (spread $spread)"
}

start() {
  (cd / && "$wine_run" "$out/install/jotwell.exe") &
  pid=$!
  local started
  started=$(date +%s%N)
  window=
  local deadline=$((SECONDS + 120))  # the first start also makes the Wine prefix
  while ((SECONDS < deadline)); do
    window=$(visible_window)
    [[ -n $window ]] && break
    kill -0 "$pid" 2>/dev/null || fail "jotwell.exe ended before showing its window"
    sleep 0.1
  done
  [[ -n $window ]] || fail "no window within 120 seconds"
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

title="Weekend plans"
body="Milk and bread"
email=ada@example.com
password=secret-42

# A fresh start shows the login page; its toggle switches it to account creation.
start
# (Text on the filled buttons is not read back: the words around them are.)
wait_for_words login Jotwell Email Password account? Create
click_word Create
wait_for_words create Already have Sign characters
click_word Email
type_text "$email"
click_word Password
type_text "$password"
wait_for_words create-filled "$email" characters
xdotool key Return

# The new account is signed in: the home screen on its first tab; its Notes tab has no notes yet,
# and Ctrl+N opens the editor.
wait_for_words home-first Jotwell Pipeline Ideas Notes
click_word Notes
wait_for_words home-empty yet Tap
xdotool key ctrl+n
wait_for_words editor New Title Write
click_word Title
type_text "$title"
click_word Write
type_text "$body"
wait_for_words editor-filled Weekend plans Milk bread
# The editor's back arrow, the app bar's first icon, saves the note and closes the editor.
box=$(box_of New)
read -r _ y _ h <<<"$box"
click_at 28 $((y + h / 2))
wait_for_words home Weekend plans Milk Notes
expect_text_region Weekend
close_and_expect_exit_code_0

# Started again, the remembered credentials sign in by themselves: the home screen, whose Notes
# tab shows the card.
start
wait_for_words restart Pipeline Ideas Notes
click_word Notes
wait_for_words restart-notes Weekend plans Milk
expect_text_region Weekend
close_and_expect_exit_code_0

finish
trap - EXIT
wineserver -w 2>/dev/null || true
rm -rf "$WINEPREFIX"
echo "app end-to-end test passed; screenshots in $out"
