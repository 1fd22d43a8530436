#!/usr/bin/env bash
# End-to-end test of HiDPI screens: under Xvfb (1600x1000) and a window manager
# (openbox, when installed), tavikview runs with QT_SCALE_FACTOR 2 and then 1.5.
# The window, with the window manager's frame, must lie inside the screen's work
# area. Then a page of single-pixel black and white squares exactly as tall as
# the client area (measured from the fitted sample: a fit fills the client
# height) is opened, so the fit shows it at 100%: the screenshot must show every
# page pixel on its own screen pixel, not doubled and not blurred.
# Exits 77 (skipped) only when no X server can be started here.
#   hidpi_test.sh TAVIKVIEW PROBE WORKDIR
set -euo pipefail
screen="1600x1000"
. "$(dirname "$0")/lib.sh"

if [ -z "${TAVIK_E2E_INNER:-}" ]; then
  require_x "$screen"
  for scale in 2 1.5; do
    TAVIK_E2E_SCALE=$scale in_xvfb "$screen" "$0" "$@"
  done
  echo "HiDPI end-to-end test passed"
  exit 0
fi

e2e_prologue "$screen" "$@"
export QT_SCALE_FACTOR="$TAVIK_E2E_SCALE"
work="$work/scale-$TAVIK_E2E_SCALE"
mkdir -p "$work"
echo "scale $TAVIK_E2E_SCALE:"
start_window_manager

stop() {
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
}

# 1. The sample: the window inside the screen, and the client height from the fit.
"$probe" sample "$work/sample.tif"
start_viewer "$work/sample.tif"
extents=$(xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
IFS=, read -r fl fr ft fb <<<"${extents:-0,0,0,0}"
read -r area_x area_y area_w area_h < <(xprop -root _NET_WORKAREA 2>/dev/null |
  sed -n 's/.*= //p' | tr -d ',' | awk '{print $1, $2, $3, $4}')
area_x=${area_x:-0}
area_y=${area_y:-0}
area_w=${area_w:-${screen%x*}}
area_h=${area_h:-${screen#*x}}
frame_l=$((X - fl)); frame_t=$((Y - ft)); frame_r=$((X + WIDTH + fr)); frame_b=$((Y + HEIGHT + fb))
echo "window ${WIDTH}x$HEIGHT at $X,$Y; with its frame $frame_l,$frame_t to $frame_r,$frame_b;" \
  "work area ${area_w}x$area_h at $area_x,$area_y"
if [ "$frame_l" -lt "$area_x" ] || [ "$frame_t" -lt "$area_y" ] ||
  [ "$frame_r" -gt $((area_x + area_w)) ] || [ "$frame_b" -gt $((area_y + area_h)) ]; then
  echo "FAILED: the window does not fit inside the screen's work area"
  exit 1
fi
echo "ok: the window lies inside the screen"
first="$X $Y $WIDTH $HEIGHT"
# Read once the screen has settled: two screenshots in a row alike.
page_h=""
before=""
for _ in $(seq 1 40); do
  import -window root "$work/sample.png"
  if where=$("$probe" where "$work/sample.png" "$X" "$Y" "$WIDTH" "$HEIGHT" 2>/dev/null); then
    if [ "$where" = "$before" ]; then
      eval "$where"  # page left top width height ...
      page_h=$height
      break
    fi
    before="$where"
  fi
  sleep 0.25
done
stop
[ -n "$page_h" ] || { echo "FAILED: the sample's page is not shown"; exit 1; }
page_w=$((page_h / 2))
echo "client area $page_h device pixels high: page of ${page_w}x$page_h"

# 2. The checkerboard at 100%, in a window placed and sized as the first.
"$probe" checker "$work/checker.tif" "$page_w" "$page_h"
start_viewer "$work/checker.tif"
[ "$X $Y $WIDTH $HEIGHT" = "$first" ] ||
  { echo "FAILED: the second window is not where the first was ($X $Y $WIDTH $HEIGHT)"; exit 1; }
for _ in $(seq 1 40); do
  import -window root "$work/checker.png"
  if "$probe" checked "$work/checker.png" "$X" "$Y" "$WIDTH" "$HEIGHT" "$page_w" "$page_h"; then
    echo "ok: every page pixel on its own screen pixel at scale $TAVIK_E2E_SCALE"
    stop
    exit 0
  fi
  sleep 0.25
done
echo "FAILED: the page is not shown pixel for pixel (see $work/checker.png)"
exit 1
