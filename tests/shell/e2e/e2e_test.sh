#!/usr/bin/env bash
# End-to-end test on a real X server (Xvfb): checks that the benchmarks' hook ends
# a start after its first paint; then starts tavikview on a three-page file,
# checks screenshots of the page fitted and centred, clicks Next and Zoom In on
# the real toolbar with xdotool, and checks the second page and the scroll bars.
# Then opens the About box through the system menu on the toolbar band, closes it
# with Escape, and closes the program through the same menu, which must exit 0.
# Exits 77 (skipped) when a tool it needs is missing or no X server can be started.
#   e2e_test.sh TAVIKVIEW PROBE WORKDIR
set -euo pipefail
. "$(dirname "$0")/lib.sh"
e2e_prologue 1024x768 "$@"

sample="$work/three-pages.tif"
"$probe" sample "$sample"

# The benchmarks' hook: asked to, the program ends by itself, with status 0,
# once its first page is painted on this display.
status=0
TAVIK_QUIT_AFTER_FIRST_PAINT=1 timeout 60 "$tavikview" "$sample" || status=$?
[ "$status" -eq 0 ] || { echo "FAILED: with TAVIK_QUIT_AFTER_FIRST_PAINT=1 tavikview ended with status $status"; exit 1; }
echo "ok: ended by itself after the first paint"

# Where the buttons lie in the main window, from the same layout under the same
# style on this display.
layout="$("$probe" buttons "$sample")"
eval "$layout"

start_viewer "$sample"
echo "main window $wid at $X,$Y size ${WIDTH}x$HEIGHT"
# The desktop file name is the window's WM_CLASS instance, so docks find the entry.
wm_class=$(xprop -id "$wid" WM_CLASS)
case "$wm_class" in
  *'"com.halvorind.TavikView", "TavikView"'*) echo "ok: $wm_class" ;;
  *) echo "FAILED: $wm_class"; exit 1 ;;
esac

# Takes screenshots until the check passes (the program draws on its own time),
# giving up after a while; the last screenshot is kept as NAME.png.
expect_screen() {
  local name="$1" page="$2" state="$3"
  for _ in $(seq 1 40); do
    import -window root "$work/$name.png"
    if "$probe" expect "$work/$name.png" "$X" "$Y" "$WIDTH" "$HEIGHT" "$page" "$state"; then
      echo "ok: $name"
      return 0
    fi
    sleep 0.25
  done
  echo "FAILED: $name (see $work/$name.png)"
  exit 1
}

click() {
  local at=($1)
  xdotool mousemove --sync $((X + at[0])) $((Y + at[1])) click 1
  # Move away so the next screenshot shows no hovered button.
  xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT - 5))
}

expect_screen fitted 1 fitted
click "$button_32775"   # Next
expect_screen next 2 fitted
click "$button_32777"   # Zoom In
expect_screen zoomed 2 vbar
for _ in 1 2 3 4; do click "$button_32777"; done
expect_screen zoomed-more 2 bars

# The system menu: a right click on the band opens it; its last item is About,
# and C (the mnemonic of &Close) closes the window.
open_system_menu() {
  local at=($band) before
  before=$(xdotool search --onlyvisible --classname '^com.halvorind.TavikView$' | wc -l)
  xdotool mousemove --sync $((X + at[0])) $((Y + at[1])) click 3
  for _ in $(seq 1 40); do
    [ "$(xdotool search --onlyvisible --classname '^com.halvorind.TavikView$' | wc -l)" -gt "$before" ] && return 0
    sleep 0.25
  done
  echo "FAILED: the system menu did not open"
  exit 1
}
open_system_menu
xdotool key Up Return
about=$(find_window "^About TavikView$")
echo "ok: About box $about"
xdotool key Escape
for _ in $(seq 1 40); do
  xdotool search --onlyvisible --name "^About TavikView$" >/dev/null || break
  sleep 0.25
done
if xdotool search --onlyvisible --name "^About TavikView$" >/dev/null; then
  echo "FAILED: Escape did not close the About box"
  exit 1
fi
open_system_menu
xdotool key c
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || { echo "FAILED: tavikview exited with status $status"; exit 1; }
echo "ok: closed through the system menu, exit status 0"
echo "end-to-end test passed"
