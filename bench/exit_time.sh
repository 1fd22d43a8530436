#!/usr/bin/env bash
# The time from Ctrl+Q to the end of the viewer's process, under Xvfb:
#   bench/exit_time.sh VIEWER FILE PAGE_DOWNS [RUNS] [WAIT_MS]
# Starts VIEWER on FILE, waits for its window, presses Page Down PAGE_DOWNS
# times, then WAIT_MS milliseconds later (default 0) Ctrl+Q, and prints the
# milliseconds from the Ctrl+Q until the process has ended, one line per run
# (RUNS, default 5), then "median N". With 0 Page Downs and a WAIT_MS, Ctrl+Q
# comes while page 1 is still being decoded or drawn. Runs itself inside
# xvfb-run when no display is set.
set -euo pipefail

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
viewer="$1"
file="$2"
downs="$3"
runs="${4:-5}"
wait_ms="${5:-0}"

now_ms() { date +%s%3N; }

figures=()
for _ in $(seq "$runs"); do
  "$viewer" "$file" >/dev/null 2>>"${TAVIK_EXIT_LOG:-/dev/null}" &
  pid=$!
  wid=""
  for _ in $(seq 300); do
    wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    sleep 0.02
  done
  if [ -z "$wid" ]; then
    echo "exit_time: no window for $file" >&2
    kill "$pid" 2>/dev/null || true
    exit 1
  fi
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  for _ in $(seq "$downs"); do xdotool key --clearmodifiers Next; done
  [ "$wait_ms" -gt 0 ] && sleep "$(awk "BEGIN {print $wait_ms / 1000}")"
  start=$(now_ms)
  xdotool key --clearmodifiers ctrl+q
  while kill -0 "$pid" 2>/dev/null; do
    # A process that ended is reaped by wait below; until then poll finely.
    if [ "$(ps -o stat= -p "$pid" 2>/dev/null | cut -c1)" = "Z" ]; then break; fi
    sleep 0.002
  done
  end=$(now_ms)
  wait "$pid" 2>/dev/null || true
  figures+=($((end - start)))
  echo "$((end - start))"
done
printf '%s\n' "${figures[@]}" | sort -n | awk '{a[NR]=$1} END {print "median", a[int((NR + 1) / 2)]}'
