#!/usr/bin/env bash
# End-to-end test of the keys, the wheel and the mouse on the page, on a real X
# server (Xvfb) under a window manager (openbox, when installed): every key of
# the README's "Keys" section, the wheel with and without Shift and Ctrl, the
# sideways wheel, dragging with the left and the middle button, the right click
# that opens the system menu, F1 and the About box, and Ctrl+W and Ctrl+Q that
# close the window. Each step is checked on screenshots: the page shown (by its
# colour), its size (the zoom) and where its magenta marker lines lie (scrolling).
# Exits 77 (skipped) only when no X server can be started here.
#   input_test.sh TAVIKVIEW PROBE WORKDIR
set -euo pipefail
. "$(dirname "$0")/lib.sh"
e2e_prologue 1024x768 "$@"
start_window_manager
sample="$work/three-pages.tif"
"$probe" sample "$sample"

start() {
  start_viewer "$sample"
  xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
  # The pointer rests over the page, where the wheel and the buttons act.
  xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
}

# Waits until CONDITION (shell code over page, left, top, width, height,
# marker_x and marker_y of the latest screenshot) holds on a screen that has
# settled (two screenshots in a row alike: keys sent together may still be on
# their way); fails after a while.
step=0
expect() {
  local what="$1" condition="$2"
  step=$((step + 1))
  if settled "$work/step-$step.png" where "$condition"; then
    echo "ok: $what (page $page, ${width}x$height, marker at $marker_x,$marker_y)"
    return 0
  fi
  echo "FAILED: $what: $condition (page ${page:-?}, ${width:-?}x${height:-?}," \
    "marker at ${marker_x:-?},${marker_y:-?}; see $work/step-$step.png)"
  exit 1
}
fitted() {  # the page fitted and centred, no bars
  local shot="$work/fitted-$step.png"
  for _ in $(seq 1 40); do
    import -window root "$shot"
    "$probe" expect "$shot" "$X" "$Y" "$WIDTH" "$HEIGHT" "$1" fitted >/dev/null 2>&1 && {
      echo "ok: page $1 fitted"
      return 0
    }
    sleep 0.25
  done
  "$probe" expect "$shot" "$X" "$Y" "$WIDTH" "$HEIGHT" "$1" fitted || true
  echo "FAILED: page $1 is not shown fitted (see $shot)"
  exit 1
}
key() { xdotool key --clearmodifiers "$@"; }
our_windows() { xdotool search --onlyvisible --classname '^com.halvorind.TavikView$' | wc -l; }

start
fitted 1

# Pages.
key Next;        fitted 2
key Prior;       fitted 1
key End;         fitted 3
key Home;        fitted 1
key ctrl+End;    fitted 3
key ctrl+Home;   fitted 1
key KP_Next;     fitted 2
key KP_Prior;    fitted 1

# Zoom: the page's width grows and shrinks by the steps; the fit comes back.
expect "fitted width" 'true'
fit_w=$width
fit_h=$height
key plus;           expect "+ zooms in" '[ "$width" -gt "$fit_w" ]'
zoomed_w=$width
key minus;          expect "- zooms out" '[ "$width" -eq "$fit_w" ]'
key KP_Add;         expect "keypad + zooms in" '[ "$width" -eq "$zoomed_w" ]'
key KP_Subtract;    expect "keypad - zooms out" '[ "$width" -eq "$fit_w" ]'
key ctrl+equal;     expect "Ctrl+= zooms in" '[ "$width" -eq "$zoomed_w" ]'
key ctrl+minus;     expect "Ctrl+- zooms out" '[ "$width" -eq "$fit_w" ]'
key plus plus plus; expect "three steps in" '[ "$width" -gt "$zoomed_w" ]'
key ctrl+0;         fitted 1
key plus plus;      expect "two steps in" '[ "$width" -gt "$zoomed_w" ]'
key f;              fitted 1

# Scrolling a page zoomed past the window: both bars, the marker near the middle.
for _ in $(seq 1 15); do key plus; done
expect "zoomed past the window" '[ "$height" -lt "$fit_h" ] && [ "$marker_x" -ge 0 ] && [ "$marker_y" -ge 0 ]'
mx=$marker_x
my=$marker_y
key Down;        expect "Down steps a line down" '[ "$marker_y" -eq $((my - 30)) ] && [ "$marker_x" -eq "$mx" ]'
key Up;          expect "Up steps back" '[ "$marker_y" -eq "$my" ]'
key Right;       expect "Right steps a line right" '[ "$marker_x" -eq $((mx - 30)) ] && [ "$marker_y" -eq "$my" ]'
key Left;        expect "Left steps back" '[ "$marker_x" -eq "$mx" ]'
key space;       expect "Space steps a page down" '[ "$marker_y" -lt $((my - 200)) ]'
key shift+space; expect "Shift+Space steps a page back" '[ "$marker_y" -eq "$my" ]'

# The wheel: three lines a notch, down and up; Shift and the sideways wheel
# across; Ctrl zooms.
xdotool click 5;   expect "the wheel down" '[ "$marker_y" -eq $((my - 90)) ] && [ "$marker_x" -eq "$mx" ]'
xdotool click 4;   expect "the wheel up" '[ "$marker_y" -eq "$my" ]'
xdotool keydown shift click 5 keyup shift
expect "Shift with the wheel goes across" '[ "$marker_x" -eq $((mx - 90)) ] && [ "$marker_y" -eq "$my" ]'
xdotool click 6;   expect "the sideways wheel" '[ "$marker_x" -eq "$mx" ] && [ "$marker_y" -eq "$my" ]'
xdotool click 7;   expect "the sideways wheel back" '[ "$marker_x" -eq $((mx - 90)) ]'
xdotool click 6;   expect "and forth" '[ "$marker_x" -eq "$mx" ]'

# Dragging: the page follows the pointer, left button and middle button.
cx=$((X + WIDTH / 2))
cy=$((Y + HEIGHT / 2))
xdotool mousemove --sync "$cx" "$cy" mousedown 1 mousemove --sync $((cx - 50)) $((cy - 40)) mouseup 1
expect "a left drag" '[ "$marker_x" -eq $((mx - 50)) ] && [ "$marker_y" -eq $((my - 40)) ]'
xdotool mousemove --sync "$cx" "$cy" mousedown 2 mousemove --sync $((cx + 50)) $((cy + 40)) mouseup 2
expect "a middle drag" '[ "$marker_x" -eq "$mx" ] && [ "$marker_y" -eq "$my" ]'
xdotool mousemove --sync "$cx" "$cy"

# Ctrl with the wheel: a zoom step per notch. The page grows about the window's
# middle, so the marker (above and left of it) moves up and left; a step out
# lays the page out as it was.
xdotool keydown ctrl click 4 keyup ctrl
expect "Ctrl with the wheel zooms in" '[ "$marker_x" -lt "$mx" ] && [ "$marker_y" -lt "$my" ]'
xdotool keydown ctrl click 5 keyup ctrl
expect "and out" '[ "$marker_x" -eq "$mx" ] && [ "$marker_y" -eq "$my" ]'

# A right click on the page opens the system menu; F1 the About box.
before=$(our_windows)
xdotool click 3
for _ in $(seq 1 40); do [ "$(our_windows)" -gt "$before" ] && break; sleep 0.25; done
[ "$(our_windows)" -gt "$before" ] || { echo "FAILED: no system menu on a right click"; exit 1; }
echo "ok: a right click on the page opens the system menu"
key Escape
key F1
about=$(find_window "^About TavikView$")
echo "ok: F1 opens the About box ($about)"
key Escape
for _ in $(seq 1 40); do
  xdotool search --onlyvisible --name "^About TavikView$" >/dev/null || break
  sleep 0.25
done

# Ctrl+W, then (started again) Ctrl+Q, close the window; the program ends well.
for keys in ctrl+w ctrl+q; do
  xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
  key "$keys"
  status=0
  timeout 20 tail --pid="$app" -f /dev/null || { echo "FAILED: $keys did not close the window"; exit 1; }
  wait "$app" || status=$?
  [ "$status" -eq 0 ] || { echo "FAILED: tavikview exited with status $status after $keys"; exit 1; }
  echo "ok: $keys closed the window, exit status 0"
  [ "$keys" = ctrl+q ] || start
done
echo "input end-to-end test passed"
