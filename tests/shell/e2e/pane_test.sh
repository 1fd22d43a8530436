#!/usr/bin/env bash
# End-to-end test of the thumbnails pane and the negative view on a real X
# server (Xvfb) under a window manager (openbox, when installed), with settings
# of its own: on a file of twelve numbered pages the pane is hidden at first;
# F9 shows it, its thumbnails drawn and the page moved right of it; a click on
# the fifth thumbnail shows page 5; Ctrl+I inverts the page and the thumbnails;
# the next start shows the pane again. Pages are checked on screenshots (the
# page number in its stripes), thumbnails by their red (inverted: cyan) start
# stripes down the pane.
# Exits 77 (skipped) only when no X server can be started here.
#   pane_test.sh TAVIKVIEW PROBE WORKDIR
set -euo pipefail
. "$(dirname "$0")/lib.sh"
e2e_prologue 1024x1024 "$@"
start_window_manager
command -v convert >/dev/null 2>&1 || skip "convert (ImageMagick) is not installed"
rm -rf "$work/config"
export XDG_CONFIG_HOME="$work/config"

# Where the thumbnails lie across the pane, and where the page starts right of it.
PANE_LEFT=2
PANE_WIDTH=110
PAGE_LEFT=150

key() { xdotool key --clearmodifiers "$@"; }
focus() { xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"; }
stop() {
  xdotool keyup ctrl shift alt 2>/dev/null || true
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
}
start() {
  start_viewer "$1"
  xdotool windowsize --sync "$wid" 1000 960 2>/dev/null || true
  client_geometry "$wid"
  focus
}
fail() {
  echo "FAILED: $*"
  exit 1
}
# number_at LEFT SHOT: the page number shown from LEFT (window pixels) on, or nothing.
number_at() {
  "$probe" number "$2" $((X + $1)) "$Y" $((WIDTH - $1)) "$HEIGHT" 2>/dev/null |
    sed -n 's/^number=//p'
}
step=0
# expect_number N [LEFT]: waits until page N is shown, read from LEFT on.
expect_number() {
  local seen=""
  for _ in $(seq 1 40); do
    step=$((step + 1))
    import -window root "$work/step-$step.png"
    seen=$(number_at "${2:-0}" "$work/step-$step.png")
    [ "$seen" = "$1" ] && { echo "ok: page number $1 shown"; return 0; }
    sleep 0.25
  done
  fail "expected page number $1, saw '${seen:-nothing}' (see $work/step-$step.png)"
}
# thumbnails SHOT COLOUR CHANNEL: the rows (top and bottom, screen pixels) of
# the pane holding a stripe of COLOUR, one line a thumbnail: every other colour
# is painted white, each row averaged, and a row counts when CHANNEL (0 red,
# 1 green) falls below white.
thumbnails() {
  convert "$1" -crop "${PANE_WIDTH}x${HEIGHT}+$((X + PANE_LEFT))+${Y}" +repage \
    -fuzz 25% -fill white +opaque "$2" -scale "1x${HEIGHT}!" -depth 8 txt:- |
    awk -v channel="$3" -v top="$Y" -F'[,:() ]+' '
      NR > 1 {
        value = $(3 + channel)
        if (value < 250) { if (start < 0) start = $2; end = $2 }
        else if (start >= 0) { if (end - start >= 20) print top + start, top + end; start = -1 }
      }
      BEGIN { start = -1 }
      END { if (start >= 0 && end - start >= 20) print top + start, top + end }'
}
# expect_thumbnails COLOUR CHANNEL AT_LEAST: waits until the pane shows that many.
expect_thumbnails() {
  local found=0
  for _ in $(seq 1 40); do
    step=$((step + 1))
    import -window root "$work/step-$step.png"
    thumbnails "$work/step-$step.png" "$1" "$2" >"$work/runs"
    found=$(wc -l <"$work/runs")
    [ "$found" -ge "$3" ] && { echo "ok: $found thumbnails in $1 shown"; return 0; }
    sleep 0.25
  done
  fail "expected $3 thumbnails in $1, saw $found (see $work/step-$step.png)"
}

"$probe" numbered "$work/twelve.tif" 12
start "$work/twelve.tif"
# 1. A first start: no pane, the page from the window's left edge.
expect_number 1
edge=$(convert "$work/step-$step.png" -format "%[hex:p{$((X + 3)),$((Y + HEIGHT / 2))}]" info:)
case "$edge" in FF0000*|ff0000*) ;; *) fail "a first start shows no page at the left edge (saw $edge)" ;; esac
echo "ok: no pane on a first start"

# 2. F9: the pane with its thumbnails, the page right of it.
key F9
expect_thumbnails red 1 5
expect_number 1 "$PAGE_LEFT"

# 3. A click on the fifth thumbnail shows page 5.
read -r top bottom < <(sed -n 5p "$work/runs")
xdotool mousemove --sync $((X + PANE_LEFT + PANE_WIDTH / 2)) $(((top + bottom) / 2)) click 1
expect_number 5 "$PAGE_LEFT"

# 4. Ctrl+I: the page and the thumbnails inverted (red shows cyan).
focus
key ctrl+i
expect_thumbnails cyan 0 5
shown=""
for _ in $(seq 1 40); do
  import -window root "$work/negative.png"
  colour=$(convert "$work/negative.png" -format "%[hex:p{$((X + PAGE_LEFT + 10)),$((Y + HEIGHT / 2))}]" info:)
  case "$colour" in 00FFFF*|00ffff*) shown=yes; break ;; esac
  sleep 0.25
done
[ -n "$shown" ] || fail "Ctrl+I did not invert the page (saw $colour, see $work/negative.png)"
echo "ok: Ctrl+I inverts the page"
stop

# 5. The next start shows the pane again.
start "$work/twelve.tif"
expect_thumbnails red 1 5
expect_number 1 "$PAGE_LEFT"
stop
echo "PASSED"
