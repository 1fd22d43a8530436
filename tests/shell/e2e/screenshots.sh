#!/usr/bin/env bash
# Takes the README's screenshots under Xvfb: the main window fitted, zoomed with
# both scroll bars, and the About box opened from the system menu.
#   screenshots.sh TAVIKVIEW PROBE SAMPLE OUTDIR
set -euo pipefail
. "$(dirname "$0")/lib.sh"
on_xvfb 1024x768 "$@"

tavikview="$1"
probe="$2"
sample="$3"
out="$4"
mkdir -p "$out"
end_at_exit

layout="$("$probe" buttons "$sample")"
eval "$layout"
start_viewer "$sample"

settle() { sleep 1; }
click() {
  local at=($1)
  xdotool mousemove --sync $((X + at[0])) $((Y + at[1])) click 1
  xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT - 60))
}

settle
import -window "$wid" "$out/main-window-fitted.png"
for _ in 1 2 3 4 5 6; do click "$button_32777"; done
settle
import -window "$wid" "$out/main-window-zoomed.png"

# The About box, through the system menu on the toolbar band.
band=($band)
xdotool mousemove --sync $((X + band[0])) $((Y + band[1])) click 3
settle
xdotool key Up Return
about=$(find_window "About TavikView")
settle
import -window "$about" "$out/about-box.png"
xdotool key Escape
echo "screenshots in $out"
