#!/usr/bin/env bash
# End-to-end test of quarter turns on a real X server (Xvfb) under a window
# manager (openbox, when installed): a fax page whose pixels are twice as tall
# as wide (204 x 98 dpi), framed along its edges with a circle in its middle,
# is shown portrait with its circle round; Ctrl+R shows it landscape, the
# circle still round; Ctrl+Shift+R shows it portrait again. The page's frame
# and the circle are measured on screenshots.
# Exits 77 (skipped) only when no X server can be started here.
#   turn_test.sh TAVIKVIEW PROBE WORKDIR
set -euo pipefail
. "$(dirname "$0")/lib.sh"
e2e_prologue 1024x768 "$@"
start_window_manager

key() { xdotool key --clearmodifiers "$@"; }
fail() {
  echo "FAILED: $*"
  exit 1
}

"$probe" fax "$work/fax.tif"
start_viewer "$work/fax.tif"
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"

# expect_page NAME LANDSCAPE: waits for the page shown portrait (LANDSCAPE 0)
# or landscape (1) on a settled screen, and checks that its circle is round:
# as wide as tall within 2%. Sets `ratio` to the page's width over its height.
expect_page() {
  local shot="$work/$1.png"
  page_w=0 page_h=0 circle_w=0 circle_h=0
  settled "$shot" shape "[ \$((page_w > page_h)) -eq $2 ]" ||
    fail "$1: the page is not shown $([ "$2" -eq 1 ] && echo landscape || echo portrait)" \
      "(page ${page_w}x$page_h; see $shot)"
  ratio=$(awk -v w="$page_w" -v h="$page_h" 'BEGIN { printf "%.4f", w / h }')
  local round
  round=$(awk -v w="$circle_w" -v h="$circle_h" 'BEGIN {
    d = w > h ? w - h : h - w; m = w > h ? w : h
    printf "%.4f", d / m }')
  echo "$1: page ${page_w}x$page_h (width/height $ratio), circle ${circle_w}x$circle_h" \
    "(width/height $(awk -v w="$circle_w" -v h="$circle_h" 'BEGIN { printf "%.4f", w / h }'))"
  awk -v r="$round" 'BEGIN { exit !(r <= 0.02) }' ||
    fail "$1: the circle is not round (its sides differ by $round; see $shot)"
}

# 1. As opened: portrait, the circle round (the resolutions corrected).
expect_page opened 0
portrait=$ratio
echo "ok: the fax page is shown portrait with its circle round"

# 2. Ctrl+R: landscape, the circle still round, the page's proportions those of
# the portrait page turned.
key ctrl+r
expect_page turned 1
awk -v p="$portrait" -v t="$ratio" 'BEGIN { d = p * t - 1; exit !(d <= 0.02 && d >= -0.02) }' ||
  fail "the turned page's proportions ($ratio) are not those of the page turned (1/$portrait)"
echo "ok: Ctrl+R shows the page landscape with its circle round"

# 3. Ctrl+Shift+R: portrait again.
key ctrl+shift+r
expect_page back 0
awk -v p="$portrait" -v b="$ratio" 'BEGIN { d = b / p - 1; exit !(d <= 0.02 && d >= -0.02) }' ||
  fail "turned back, the page's proportions ($ratio) are not those it opened with ($portrait)"
echo "ok: Ctrl+Shift+R shows the page portrait again"

xdotool keyup ctrl shift 2>/dev/null || true
echo "PASSED"
