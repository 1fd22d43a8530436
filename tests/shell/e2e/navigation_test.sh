#!/usr/bin/env bash
# End-to-end test of knowing where one is and getting anywhere, on a real X
# server (Xvfb) under a window manager (openbox, when installed): on a file of
# 1000 numbered pages, Ctrl+G, 500 and Enter show page 500 and the indicator
# says "500 / 1000" (read back through the clipboard), a number past the end
# changes nothing; Ctrl+1 shows a checkerboard of single pixels pixel for pixel,
# at scale 1 and at QT_SCALE_FACTOR=2; W then Space through a tall page shows the
# top of page 2; Ctrl+Page Down and Ctrl+Page Up walk a folder of three files in
# natural order; Ctrl+O opens a file chosen in the file dialog by keys; F11 goes
# full screen and Escape comes back. Pages are checked on screenshots: the page
# number in each page's stripes, the page shown by its colour, the checkerboard.
# Exits 77 (skipped) only when no X server can be started here.
#   navigation_test.sh TAVIKVIEW PROBE WORKDIR
set -euo pipefail
. "$(dirname "$0")/lib.sh"
e2e_prologue 1024x768 "$@"
start_window_manager

key() { xdotool key --clearmodifiers "$@"; }
focus() { xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"; }
# Keys xdotool may leave down when a window goes while it types.
release_keys() { xdotool keyup ctrl shift alt Return space 2>/dev/null || true; }
stop() {
  release_keys
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
}
# start FILE: the viewer on FILE, focused, the pointer resting over the page.
start() {
  start_viewer "$1"
  focus
  xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT * 3 / 4))
}
# Waits until the numbered page N is shown on a settled screen.
step=0
expect_number() {
  step=$((step + 1))
  number=""
  if settled "$work/step-$step.png" number "[ \"\$number\" = $1 ]"; then
    echo "ok: page number $1 shown"
    return 0
  fi
  echo "FAILED: expected page number $1, saw '${number:-nothing}' (see $work/step-$step.png)"
  exit 1
}
expect_indicator() {
  local text=""
  for _ in $(seq 1 20); do
    text=$(indicator)
    [ "$text" = "$1" ] && { echo "ok: the indicator says \"$1\""; return 0; }
    sleep 0.25
  done
  echo "FAILED: the indicator says \"$text\", not \"$1\""
  exit 1
}
# Waits for the title of FILE's window.
expect_title() {
  find_window "^$1 - Tavik View$" >/dev/null || { echo "FAILED: $1 did not open"; exit 1; }
  echo "ok: $1 is open"
}

# 1. The 1000-page file: straight to page 500 by its number.
"$probe" numbered "$work/thousand.tif" 1000
start "$work/thousand.tif"
expect_number 1
expect_indicator "1 / 1000"
key ctrl+g
xdotool type --delay 50 500
key Return
expect_number 500
expect_indicator "500 / 1000"
key Next
expect_number 501
# Past the last page, and not a number: nothing changes.
for typed in 1001 x2; do
  key ctrl+g
  xdotool type --delay 50 "$typed"
  key Return
  sleep 0.5
  key Escape
  expect_number 501
done
expect_indicator "501 / 1000"
key ctrl+l
xdotool type --delay 50 1000
key KP_Enter
expect_number 1000
stop

# 2. Actual size: a checkerboard of single pixels, blown up by the fit, shown
# pixel for pixel by Ctrl+1, at scale 1 and at scale 2.
"$probe" checker "$work/checker.tif" 300 200
for scale in 1 2; do
  QT_SCALE_FACTOR=$scale start "$work/checker.tif"
  key ctrl+1
  shown=""
  for _ in $(seq 1 40); do
    import -window root "$work/checker-$scale.png"
    if "$probe" checked "$work/checker-$scale.png" "$X" "$Y" "$WIDTH" "$HEIGHT" 300 200 >/dev/null 2>&1; then
      shown=yes
      break
    fi
    sleep 0.25
  done
  [ -n "$shown" ] || {
    "$probe" checked "$work/checker-$scale.png" "$X" "$Y" "$WIDTH" "$HEIGHT" 300 200 || true
    echo "FAILED: Ctrl+1 does not show the page pixel for pixel at scale $scale"
    exit 1
  }
  echo "ok: Ctrl+1 shows every page pixel on its own screen pixel at scale $scale"
  stop
done

# 3. Fit width, then Space reads on through page 1 into the top of page 2.
"$probe" sample "$work/tall.tif"
start "$work/tall.tif"
where() {
  settled "$work/where.png" where true || { echo "FAILED: no page is shown (see $work/where.png)"; exit 1; }
}
key w
where
[ "$page" -eq 1 ] || { echo "FAILED: W left page 1"; exit 1; }
top1=$top
marker1=$marker_y
width1=$width
echo "ok: W fits the width (page ${width}x$height from $left,$top)"
for _ in $(seq 1 6); do
  key space
  where
  [ "$page" -eq 2 ] && break
done
[ "$page" -eq 2 ] && [ "$top" -eq "$top1" ] && [ "$marker_y" -eq "$marker1" ] && [ "$width" -eq "$width1" ] ||
  { echo "FAILED: Space did not read on to the top of page 2 (page $page at $top, marker $marker_y)"; exit 1; }
echo "ok: Space reads on into the top of page 2"
stop

# 4. The next and previous file of a folder of three, in natural order; a text
# file among them is passed over.
mkdir -p "$work/folder"
"$probe" numbered "$work/folder/scan1.tif" 1 1
"$probe" numbered "$work/folder/scan2.tif" 1 2
"$probe" numbered "$work/folder/scan10.tif" 1 10
echo "not an image" >"$work/folder/scan3.txt"
start "$work/folder/scan1.tif"
expect_number 1
key ctrl+Next;  expect_title scan2.tif;  expect_number 2
key ctrl+Next;  expect_title scan10.tif; expect_number 10
key ctrl+Next;  sleep 0.5; expect_title scan10.tif; expect_number 10
key ctrl+Prior; expect_title scan2.tif;  expect_number 2

# 5. Ctrl+O: the file dialog opens in the file's folder; a file is chosen by
# typing its name and Return.
"$probe" numbered "$work/folder/chosen.tif" 1 777
key ctrl+o
dialog=$(find_window "^Open$") || { echo "FAILED: Ctrl+O shows no file dialog"; exit 1; }
echo "ok: Ctrl+O opens the file dialog ($dialog)"
sleep 0.5
xdotool type --delay 30 "chosen.tif"
sleep 0.3
key Return
expect_title chosen.tif
expect_number 777
focus

# 6. F11 fills the screen; Escape gives the window back its size.
# wait_size W H: true once the window is W x H.
wait_size() {
  for _ in $(seq 1 40); do
    client_geometry "$wid"
    [ "$WIDTH $HEIGHT" = "$1 $2" ] && return 0
    sleep 0.25
  done
  return 1
}
before=($WIDTH $HEIGHT)
# The dialog's Return may still be down and the focus on its way back: F11 is
# pressed again, once, when the first press was not taken.
release_keys
focus
key F11
if ! wait_size 1024 768; then
  echo "note: F11 not taken at first (${WIDTH}x$HEIGHT); pressed again"
  focus
  key F11
  wait_size 1024 768 || { echo "FAILED: F11 did not fill the screen (${WIDTH}x$HEIGHT)"; exit 1; }
fi
echo "ok: F11 fills the screen"
expect_number 777
# The band is hidden, and shows while the pointer is at the top edge: a point
# of the band right of the indicator is white page background or band grey.
band_point() {
  import -window root "$work/full.png"
  convert "$work/full.png" -format '%[pixel:p{900,12}]' info:
}
expect_band() {
  local seen=""
  for _ in $(seq 1 40); do
    seen=$(band_point)
    if [ "$1" = shown ] && [ "$seen" != "srgb(255,255,255)" ]; then break; fi
    if [ "$1" = hidden ] && [ "$seen" = "srgb(255,255,255)" ]; then break; fi
    sleep 0.25
  done
  [ "$1" = shown ] && [ "$seen" != "srgb(255,255,255)" ] && { echo "ok: the band shows"; return 0; }
  [ "$1" = hidden ] && [ "$seen" = "srgb(255,255,255)" ] && { echo "ok: the band is hidden"; return 0; }
  echo "FAILED: the band is not $1 ($seen; see $work/full.png)"
  exit 1
}
expect_band hidden
xdotool mousemove --sync 512 0
expect_band shown
xdotool mousemove --sync 512 500
expect_band hidden
key Escape
wait_size "${before[@]}" || { echo "FAILED: Escape did not leave full screen (${WIDTH}x$HEIGHT)"; exit 1; }
echo "ok: Escape leaves full screen"
stop
echo "navigation end-to-end test passed"
