#!/usr/bin/env bash
# Printing end to end through a real CUPS: a three-page fax file (204 x 98 dpi,
# a disc 4 inches across on each page) printed with `tavikview /pt FILE QUEUE`
# on a queue of the cups-pdf driver. The PDF the queue writes must have three
# pages of the queue's paper, each showing the disc round (its bounding box's
# width and height within 2%), centred in the printable area, at 4 inches
# times the one shrink the printable area needs for the 8.47 x 11.22 inch page.
# An unknown queue, or a file that is not there, must end with status 1 and say so.
# Exits 77 (skipped) only when CUPS cannot be had here (tools/print-queue.sh).
#   print_test.sh TAVIKVIEW PROBE QUEUE_SCRIPT WORKDIR
set -euo pipefail
. "$(dirname "$0")/lib.sh"
tavikview="$1"
probe="$2"
queue_script="$3"
work="$4"

status=0
setup="$("$queue_script")" || status=$?
if [ "$status" -eq 77 ]; then
  echo "SKIPPED: no CUPS here"
  exit 77
fi
[ "$status" -eq 0 ] || fail "the print queue could not be set up (status $status)"
eval "$setup"
require_poppler
command -v ipptool >/dev/null 2>&1 || fail "ipptool is not installed (tools/dev.sh deps installs it)"
echo "queue $queue writes to $out"

rm -rf "$work"
mkdir -p "$work"
fax="$work/fax.tif"
"$probe" fax "$fax"

# The queue's paper and its printable area, in inches (IPP gives hundredths of
# a millimetre).
media="$(ipptool -tv "ipp://localhost/printers/$queue" get-printer-attributes.test 2>/dev/null |
  grep -m1 'media-col-default' || true)"
[ -n "$media" ] || fail "CUPS does not tell the paper of $queue"
value() { sed -n "s/.*$1=\([0-9]*\).*/\1/p" <<<"$media"; }
read -r paper_w paper_h area_l area_t area_w area_h < <(
  awk -v x="$(value x-dimension)" -v y="$(value y-dimension)" -v l="$(value media-left-margin)" \
    -v r="$(value media-right-margin)" -v t="$(value media-top-margin)" \
    -v b="$(value media-bottom-margin)" \
    'BEGIN { s = 2540; print x / s, y / s, l / s, t / s, (x - l - r) / s, (y - t - b) / s }')
echo "paper ${paper_w} x ${paper_h} in, printable ${area_w} x ${area_h} in at ${area_l}, ${area_t}"

clear_queue_output

status=0
"$tavikview" /pt "$fax" "$queue" 2>"$work/stderr.txt" || status=$?
[ "$status" -eq 0 ] || fail "tavikview /pt ended with status $status: $(cat "$work/stderr.txt")"
echo "ok: CUPS took the job"

take_printed_pdf "$work/printed.pdf"
pages="$(pdf_pages "$work/printed.pdf")"
[ "$pages" = 3 ] || fail "the PDF has $pages pages, not 3"
pdfinfo -f 1 -l 3 "$work/printed.pdf" | awk -v w="$paper_w" -v h="$paper_h" '
  /^Page +[0-9]+ size:/ {
    n++
    if ((($4 / 72 - w) ^ 2) > 0.0004 || (($6 / 72 - h) ^ 2) > 0.0004) {
      print "FAILED: page " $2 " is " $4 " x " $6 " pts, not the queue paper"; bad = 1
    }
  }
  END { exit bad || n != 3 }' || fail "the pages are not of the queue's paper"
echo "ok: 3 pages of ${paper_w} x ${paper_h} in"

# The disc: 4 inches on the page, times the shrink the printable area needs.
expected="$(awk -v w="$area_w" -v h="$area_h" 'BEGIN {
  s = 1; if (w / (1728 / 204) < s) s = w / (1728 / 204); if (h / (1100 / 98) < s) s = h / (1100 / 98)
  print 4 * s }')"
dpi=100
pdftoppm -r "$dpi" -png "$work/printed.pdf" "$work/page"
for png in "$work"/page-*.png; do
  eval "$("$probe" disc "$png" "$dpi")"
  awk -v w="$width" -v h="$height" -v want="$expected" -v l="$left" -v t="$top" \
    -v cx="$(awk -v l="$area_l" -v w="$area_w" 'BEGIN {print l + w / 2}')" \
    -v cy="$(awk -v t="$area_t" -v h="$area_h" 'BEGIN {print t + h / 2}')" 'BEGIN {
    ok = 1
    if (w / h > 1.02 || h / w > 1.02) { print "not round: " w " x " h " in"; ok = 0 }
    if (w / want > 1.02 || want / w > 1.02 || h / want > 1.02 || want / h > 1.02) {
      print "not " want " in across: " w " x " h " in"; ok = 0
    }
    if ((l + w / 2 - cx) ^ 2 + (t + h / 2 - cy) ^ 2 > 0.05 ^ 2) {
      print "off centre: at " l + w / 2 ", " t + h / 2 " in, not " cx ", " cy; ok = 0
    }
    exit !ok }' || fail "$(basename "$png"): the disc is wrong"
  echo "ok: $(basename "$png"): disc ${width} x ${height} in (${expected} wanted)"
done

status=0
"$tavikview" /pt "$fax" "NoSuchQueue$$" 2>"$work/unknown.txt" || status=$?
[ "$status" -eq 1 ] || fail "an unknown queue ended with status $status, not 1"
grep -q "no printer named 'NoSuchQueue$$'" "$work/unknown.txt" ||
  fail "an unknown queue said: $(cat "$work/unknown.txt")"
echo "ok: an unknown queue: status 1, $(grep tavikview: "$work/unknown.txt")"
status=0
"$tavikview" /pt "$work/no such fax.tif" "$queue" 2>"$work/missing.txt" || status=$?
[ "$status" -eq 1 ] || fail "a file that is not there ended with status $status, not 1"
grep -q "no such fax.tif" "$work/missing.txt" || fail "a missing file said: $(cat "$work/missing.txt")"
echo "ok: a missing file: status 1, $(grep tavikview: "$work/missing.txt")"
echo "PASSED"
