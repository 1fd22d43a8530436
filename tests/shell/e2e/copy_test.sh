#!/usr/bin/env bash
# End-to-end test of Copy on a real X server (Xvfb): on page 2 of a fax file
# (204 x 98 dpi, a black block at its top-left corner), Ctrl+R turns the page
# and Ctrl+C puts it on the clipboard; `xclip` reads it back as image/png: the
# whole page at 204 dpi both ways, turned, the block at the top-right.
# Exits 77 (skipped) only when no X server can be started here.
#   copy_test.sh TAVIKVIEW PROBE WORKDIR
set -euo pipefail
. "$(dirname "$0")/lib.sh"
e2e_prologue 1024x768 "$@"
start_window_manager
for tool in convert xclip; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (tools/dev.sh deps installs it)"
done

fail() {
  echo "FAILED: $*"
  exit 1
}
file="$work/fax.tif"
rm -f "$file" "$work/copied.png"
# Page 1 blank, page 2 with the block: 300 x 200 pixels at 204 x 98 dpi.
convert -units PixelsPerInch -density 204x98 -size 300x200 xc:white \
  \( -size 300x200 xc:white -fill black -draw "rectangle 0,0 59,29" \) \
  -monochrome -compress Group4 "$file"

start_viewer "$file"
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers Next
sleep 0.3
xdotool key --clearmodifiers ctrl+r
sleep 0.3
xdotool key --clearmodifiers ctrl+c
for _ in $(seq 1 20); do
  sleep 0.25
  xclip -selection clipboard -t image/png -o >"$work/copied.png" 2>/dev/null && break
done
size=$(identify -format '%wx%h' "$work/copied.png" 2>/dev/null) || fail "no image/png on the clipboard"
# 200 rows at 98 dpi are 416 at 204 dpi; a quarter turn lays them across.
[ "$size" = "416x300" ] || fail "copied $size, expected 416x300"
pixel() { convert "$work/copied.png" -format "%[fx:int(255*p{$1,$2}.intensity)]" info:; }
[ "$(pixel 400 10)" -lt 64 ] || fail "the block is not at the top-right"
[ "$(pixel 10 10)" -gt 192 ] || fail "the top-left is not white"
[ "$(pixel 400 100)" -gt 192 ] || fail "the block reaches too far down"
echo "ok: page 2 copied turned, $size, block at the top-right"
