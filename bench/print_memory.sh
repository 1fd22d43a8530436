#!/usr/bin/env bash
# Printing a file with `tavikview /pt` on the cups-pdf queue of the tests
# (tools/print-queue.sh), and its first page alone (tiffcp): the peak memory of
# each whole process (/usr/bin/time -f %M) and the time until CUPS took the
# job. Prints one line of figures and the verdict against the targets: at most
# 128 MB, and at most the first page's peak plus 20 MB. Exits 77 when no CUPS
# queue can be had here, 1 when a print failed.
#   bench/print_memory.sh VIEWER FILE WORKDIR [NICE]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
viewer="$1"
file="$2"
work="$3"
nice_level="${4:-10}"

status=0
queue_vars="$("$here/tools/print-queue.sh" 2>/dev/null)" || status=$?
[ "$status" -eq 0 ] || exit "$status"
queue="$(sed -n 's/^queue=//p' <<<"$queue_vars")"
queue_out="$(sed -n 's/^out=//p' <<<"$queue_vars")"
name="$(basename "$file" .tif)"
mkdir -p "$work"
tiffcp "$file,0" "$work/$name-page1.tif"

# print_job TAG FILE: "PEAK_KB SECONDS" of one /pt run into WORKDIR/print-TAG.txt.
print_job() {
  /usr/bin/time -f "%M %e" -o "$work/print-$1.txt" nice -n "$nice_level" \
    "$viewer" /pt "$2" "$queue" >"$work/print-$1.log" 2>&1 || {
    echo "print_memory: printing $2 failed (see $work/print-$1.log)" >&2
    return 1
  }
}
print_job "$name" "$file"
print_job "$name-page1" "$work/$name-page1.tif"
read -r whole whole_s <"$work/print-$name.txt"
read -r one one_s <"$work/print-$name-page1.txt"
pages="$(tiffinfo "$file" 2>/dev/null | grep -c '^TIFF Directory' || true)"
verdict=PASS
{ [ "$whole" -le $((128 * 1024)) ] && [ "$whole" -le $((one + 20 * 1024)) ]; } || verdict=FAIL
echo "print $name ($pages pages) to $queue: peak $((whole / 1024)) MB in $whole_s s;" \
  "its first page alone $((one / 1024)) MB in $one_s s; targets <= 128 MB and" \
  "<= one page + 20 MB: $verdict"

# What the queue writes for these jobs is not kept.
for _ in $(seq 1 240); do
  [ -z "$(lpstat -o "$queue" 2>/dev/null)" ] && break
  sleep 0.5
done
rm -f "$queue_out/$name"*.pdf 2>/dev/null || true
