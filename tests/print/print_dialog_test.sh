#!/usr/bin/env bash
# Ctrl+P end to end on a real X server (Xvfb, under openbox when installed) and
# a real CUPS queue of the cups-pdf driver: the fax file's page 2 is turned half
# round (Ctrl+R twice), Ctrl+P opens the print dialog on the queue (the process's
# default printer, through PRINTER), Enter prints every page. The PDF the queue
# writes has the three pages, page 2 upside down: the squares of its number at
# the bottom right, the other pages' at the top left.
# Exits 77 (skipped) when no X server or no CUPS can be had here.
#   print_dialog_test.sh TAVIKVIEW PROBE QUEUE_SCRIPT WORKDIR
set -euo pipefail
. "$(dirname "$0")/../shell/e2e/lib.sh"
. "$(dirname "$0")/lib.sh"
tavikview="$1"
probe="$2"
queue_script="$3"
work="$4"
if [ -z "${TAVIK_E2E_INNER:-}" ]; then
  status=0
  "$queue_script" >/dev/null || status=$?
  [ "$status" -ne 77 ] || skip "no CUPS here"
  [ "$status" -eq 0 ] || { echo "FAILED: the print queue could not be set up"; exit 1; }
fi
on_xvfb 1024x768 "$@"
mkdir -p "$work"
end_at_exit
eval "$("$queue_script")"
start_window_manager
require_poppler

fax="$work/dialog-fax.tif"
"$probe" fax "$fax"
clear_queue_output

export PRINTER="$queue"
start_viewer "$fax"
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers Page_Down ctrl+r ctrl+r
sleep 0.5
xdotool key --clearmodifiers ctrl+p
find_window '^Print$' >/dev/null || fail "Ctrl+P opened no print dialog"
echo "ok: Ctrl+P opened the print dialog"
xdotool key --clearmodifiers Return

take_printed_pdf "$work/dialog.pdf"
pages="$(pdf_pages "$work/dialog.pdf")"
[ "$pages" = 3 ] || fail "the PDF has $pages pages, not 3"
echo "ok: 3 pages printed"

dpi=30
pdftoppm -r "$dpi" -png "$work/dialog.pdf" "$work/dialog-page"
n=0
for png in "$work"/dialog-page-*.png; do
  n=$((n + 1))
  eval "$("$probe" corners "$png" "$dpi")"
  if [ "$n" -eq 2 ]; then
    [ "$top_left" -eq 0 ] && [ "$bottom_right" -gt 0 ] || fail "page 2 is not upside down (squares: $top_left top left, $bottom_right bottom right)"
  else
    [ "$top_left" -gt 0 ] && [ "$bottom_right" -eq 0 ] || fail "page $n is not upright (squares: $top_left top left, $bottom_right bottom right)"
  fi
done
echo "ok: page 2 printed upside down as turned, pages 1 and 3 upright"
kill "$app" 2>/dev/null || true
echo "PASSED"
