#!/usr/bin/env bash
# Runs every benchmark side by side in one run and prints the table of ratios.
#   bench/run.sh [--quick] [--corpus DIR] [--out DIR] [--no-window]
# Installs what is missing, builds Release in build-bench/, makes the corpus
# (default build/bench-corpus; kept between runs), then measures:
#   - showing page 1 and the last page fitted to 800x600 as a whole process:
#     tavikview-render (page 1 also with its blocks decoded on one thread,
#     TAVIK_DECODE_WORKERS=1) vs the libtiff floor (one core) vs vipsthumbnail
#     (hyperfine), and the peak resident memory of each (/usr/bin/time -f %M);
#   - page 1 of the photo files fitted, as stored and with an embedded colour
#     profile, in one hyperfine run (the colour step's cost);
#   - page 1 as a 256-pixel thumbnail (tavikview-render --thumbnail) vs the floor and
#     gdk-pixbuf-thumbnailer, with peak memory;
#   - the in-process figures (Google Benchmark, tavik-bench-view);
#   - the window path (start to first paint under xvfb-run), when the viewer exists;
#   - the exit time (Ctrl+Q to process end under Xvfb, bench/exit_time.sh), likewise;
#   - the thumbnails pane (F9) with and without it under Xvfb (bench/pane_bench.py);
#   - Page Down in the window on each file under Xvfb (bench/flip_bench.py), and
#     against evince timed by the screen's damage (bench/damage_flip.py);
#   - printing the 30-page G4 scan on the cups-pdf test queue, with peak memory.
#   - export: PDF of the G4 scan and the JPEG photo file against tiff2pdf and
#     img2pdf, TIFF of pages 10-20 against tiffcp (bench/export_rows.sh).
# Raw results go to the out folder (default build-bench/results); the table is
# printed and kept there as table.txt.
# --quick: the small corpus files only, page 1 only, fewer runs.
# Environment: TAVIK_BENCH_NICE (niceness for the measured commands, default 10,
# so a shared machine stays usable), TAVIK_BENCH_CACHE_MB (the codec's page cache
# budget for the memory target of the 1000-page file, default 256, as in the codec).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-bench"
corpus="$here/build/bench-corpus"
out=""
quick=0
window=1
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=1 ;;
    --corpus) corpus="$2"; shift ;;
    --out) out="$2"; shift ;;
    --no-window) window=0 ;;
    -h|--help) sed -n '2,20p' "$0"; exit 0 ;;
    *) echo "run.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
out="${out:-$build/results}"
nice_level="${TAVIK_BENCH_NICE:-10}"
client=800x600

log() { echo "== $*" >&2; }

# --- Dependencies and build ---------------------------------------------------
"$here/tools/dev.sh" deps
"$here/bench/deps.sh"

shell_opt=OFF
if [ "$window" -eq 1 ] && [ -f "$here/shell/CMakeLists.txt" ]; then shell_opt=ON; fi
log "configuring Release in $build (shell: $shell_opt)"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTAVIK_BUILD_BENCH=ON -DTAVIK_BUILD_SHELL="$shell_opt" >/dev/null
targets=(tavik-bench-make-tiff tavik-tiff-floor tavik-bench-view)
# The list is read whole first: `grep -q` would stop reading early, and under
# pipefail ninja's broken pipe would then count as "no such target".
all_targets="$(ninja -C "$build" -t targets all 2>/dev/null || true)"
has_target() { grep -q "^$1:" <<<"$all_targets"; }
has_target tavikview-render && targets+=(tavikview-render)
[ "$shell_opt" = ON ] && has_target tavikview && targets+=(tavikview)
[ "$shell_opt" = ON ] && has_target tavik-qt-anchor && targets+=(tavik-qt-anchor)
log "building ${targets[*]}"
nice -n "$nice_level" cmake --build "$build" --target "${targets[@]}"

writer="$build/bench/tavik-bench-make-tiff"
floor="$build/bench/tavik-tiff-floor"
viewbench="$build/bench/tavik-bench-view"
render="$build/tools/tavikview-render"
viewer="$build/shell/tavikview"
anchor="$build/bench/tavik-qt-anchor"

# --- Corpus -------------------------------------------------------------------
quick_flag=()
[ "$quick" -eq 1 ] && quick_flag=(--quick)
"$here/bench/make_corpus.sh" "${quick_flag[@]}" --writer "$writer" "$corpus"

rm -rf "$out"
mkdir -p "$out/img"
"$writer" tiny "$out/tiny.tif"

{
  echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "commit: $(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo unknown) ($(git -C "$here" rev-parse --abbrev-ref HEAD 2>/dev/null || echo ?))"
  echo "machine: $(nproc) cores, $(awk '/MemTotal/ {printf "%.0f GiB", $2/1048576}' /proc/meminfo)"
  echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "mode: $([ "$quick" -eq 1 ] && echo quick || echo full), niceness $nice_level"
  echo "cache budget assumed: ${TAVIK_BENCH_CACHE_MB:-256} MB"
} >"$out/meta.txt"

# --- Show a page: whole process ------------------------------------------------
if [ "$quick" -eq 1 ]; then
  runs=(--warmup 1 --min-runs 2 --max-runs 5)
else
  runs=(--warmup 1 --min-runs 3 --max-runs 10)
fi
have_render=0
[ -x "$render" ] && have_render=1
[ "$have_render" -eq 1 ] || log "tavikview-render not built on this branch: its rows are skipped"

# name:pages of each corpus file present.
files=()
# The quick subset leaves out the five largest jobs, in the files shown and in
# the in-process benchmarks alike.
heavy="gray16-deflate|tiled-jpeg-20k|lzw-1000|rgb-lzw-20k|a0-g4"
for entry in g4-a4:30 g3-fax:10 rgb-lzw:5 rgb-jpeg:5 gray16-deflate:3 tiled-jpeg-20k:1 lzw-1000:1000 \
  rgb-lzw-20k:1 a0-g4:1; do
  [ "$quick" -eq 1 ] && [[ "${entry%%:*}" =~ ^($heavy)$ ]] && continue
  [ -e "$corpus/${entry%%:*}.tif" ] && files+=("$entry")
done

peak_rss() {  # peak_rss OUTFILE CMD...: peak resident KiB of one run
  local dest="$1"; shift
  /usr/bin/time -f %M -o "$dest" nice -n "$nice_level" "$@" >/dev/null 2>&1 || echo "failed" >"$dest"
}

for entry in "${files[@]}"; do
  name="${entry%%:*}"
  pages="${entry##*:}"
  file="$corpus/$name.tif"
  page_list=(1)
  # A middle page as well, reached through page:N.
  [ "$quick" -eq 0 ] && [ "$pages" -gt 1 ] && page_list+=($(((pages + 1) / 2)))
  for page in "${page_list[@]}"; do
    tag="$name-p$page"
    ours_ops=()
    [ "$page" -gt 1 ] && ours_ops=(--do "page:$page")
    ours=("$render" --client "$client" "${ours_ops[@]}" --png "$out/img/$tag-ours.png" "$file")
    # Opening fits and draws page 1 before page:N is applied, so the floor for
    # that row decodes page 1 and then page N as well.
    flr=("$floor" "$file" 1)
    [ "$page" -gt 1 ] && flr+=("$page")
    vips=(vipsthumbnail "$file[page=$((page - 1))]" -s "$client" -o "$out/img/$tag-vips.png")
    cmds=()
    [ "$have_render" -eq 1 ] && cmds+=(-n ours "${ours[*]}")
    # The same with the page's blocks decoded on one thread: the gain from the
    # cores and the gain from less work show apart against the one-core floor.
    [ "$have_render" -eq 1 ] && [ "$page" -eq 1 ] &&
      cmds+=(-n ours-1core "env TAVIK_DECODE_WORKERS=1 ${ours[*]}")
    cmds+=(-n floor "${flr[*]}" -n vips "${vips[*]}")
    log "show $tag"
    nice -n "$nice_level" hyperfine -N "${runs[@]}" --style basic \
      --export-json "$out/show-$tag.json" "${cmds[@]}" >"$out/show-$tag.log" 2>&1 ||
      log "hyperfine failed for $tag (see $out/show-$tag.log)"
    [ "$have_render" -eq 1 ] && peak_rss "$out/rss-$tag-ours.txt" "${ours[@]}"
    peak_rss "$out/rss-$tag-floor.txt" "${flr[@]}"
    peak_rss "$out/rss-$tag-vips.txt" "${vips[@]}"
  done
done

# Memory of the many-page file while paging: 100 pages shown one after the other,
# against the process's own footprint on a 16x16 page.
if [ "$have_render" -eq 1 ]; then
  peak_rss "$out/rss-tiny-ours.txt" "$render" --client "$client" --png "$out/img/tiny.png" "$out/tiny.tif"
  if [ -e "$corpus/lzw-1000.tif" ] && [ "$quick" -eq 0 ]; then
    ops=$(printf 'next,%.0s' $(seq 99))
    peak_rss "$out/rss-lzw-1000-flip100-ours.txt" "$render" --client "$client" --do "${ops%,}" \
      --png "$out/img/lzw-1000-flip100.png" "$corpus/lzw-1000.tif"
  fi
fi

# --- Colour step ----------------------------------------------------------------
# Page 1 of each photo file fitted to 800x600 as a whole process, as stored and
# with an embedded Adobe RGB (1998) profile (the same pixels, converted to sRGB
# as they are decoded), in one hyperfine run. Target: the profile adds at most 15%.
if [ "$have_render" -eq 1 ]; then
  for name in rgb-lzw rgb-jpeg; do
    [ -e "$corpus/$name.tif" ] && [ -e "$corpus/$name-icc.tif" ] || continue
    log "colour $name"
    nice -n "$nice_level" hyperfine -N --warmup 2 --min-runs 10 --style basic \
      --export-json "$out/colour-$name.json" \
      -n plain "$render --client $client --png $out/img/colour-$name.png $corpus/$name.tif" \
      -n profile "$render --client $client --png $out/img/colour-$name-icc.png $corpus/$name-icc.tif" \
      >"$out/colour-$name.log" 2>&1 || log "hyperfine failed for colour $name (see $out/colour-$name.log)"
  done
fi

# --- Thumbnailer ------------------------------------------------------------------
# tavikview-render --thumbnail 256 (what the installed .thumbnailer runs) on page 1,
# side by side with the libtiff floor of that page and, where installed, the
# gdk-pixbuf thumbnailer at the same size; and the peak memory of each.
thumb_size=256
if [ "$have_render" -eq 1 ]; then
  for name in g4-a4 rgb-jpeg; do
    file="$corpus/$name.tif"
    [ -e "$file" ] || continue
    ours=("$render" --thumbnail "$thumb_size" --png "$out/img/thumb-$name-ours.png" "$file")
    flr=("$floor" "$file" 1)
    cmds=(-n ours "${ours[*]}" -n floor "${flr[*]}")
    gdk=()
    if command -v gdk-pixbuf-thumbnailer >/dev/null; then
      gdk=(gdk-pixbuf-thumbnailer -s "$thumb_size" "$file" "$out/img/thumb-$name-gdk.png")
      cmds+=(-n gdk "${gdk[*]}")
    fi
    log "thumbnail $name"
    nice -n "$nice_level" hyperfine -N "${runs[@]}" --style basic \
      --export-json "$out/thumb-$name.json" "${cmds[@]}" >"$out/thumb-$name.log" 2>&1 ||
      log "hyperfine failed for thumbnail $name (see $out/thumb-$name.log)"
    peak_rss "$out/rss-thumb-$name-ours.txt" "${ours[@]}"
    peak_rss "$out/rss-thumb-$name-floor.txt" "${flr[@]}"
    [ ${#gdk[@]} -eq 0 ] || peak_rss "$out/rss-thumb-$name-gdk.txt" "${gdk[@]}"
  done
fi

# --- Export -------------------------------------------------------------------------
export_lines=()
if [ "$have_render" -eq 1 ] && [ "$quick" -eq 0 ]; then
  log "export"
  mapfile -t export_lines < <("$here/bench/export_rows.sh" "$render" "$corpus" "$out" "${runs[@]}")
fi

# --- In-process figures ----------------------------------------------------------
log "in-process benchmarks"
bench_args=(--benchmark_repetitions=3)
[ "$quick" -eq 1 ] && bench_args=(--benchmark_repetitions=1 "--benchmark_filter=-($heavy)")
TAVIK_BENCH_CORPUS="$corpus" nice -n "$nice_level" "$viewbench" \
  "${bench_args[@]}" --benchmark_report_aggregates_only=true \
  --benchmark_out="$out/view.json" --benchmark_out_format=json >"$out/view.log" 2>&1 ||
  log "tavik-bench-view failed (see $out/view.log)"

# --- Window path (hook) ------------------------------------------------------------
# Start to first paint of the desktop viewer under xvfb-run, and its peak memory.
# Contract expected of the viewer: with TAVIK_QUIT_AFTER_FIRST_PAINT=1 it quits
# right after its first page is painted. Skipped while the viewer is not built.
# The toolkit's anchor, tavik-qt-anchor (a bare Qt 6 Widgets window that paints
# one rectangle and quits after its first paint), runs in the same hyperfine run
# as each file, and its peak memory is taken once.
if [ "$window" -eq 1 ] && [ -x "$viewer" ]; then
  if [ -x "$anchor" ]; then
    xvfb-run -a /usr/bin/time -f %M -o "$out/rss-window-anchor.txt" timeout 120 "$anchor" \
      >/dev/null 2>&1 || echo failed >"$out/rss-window-anchor.txt"
  fi
  for entry in "${files[@]}"; do
    name="${entry%%:*}"
    log "window $name"
    cmd="env TAVIK_QUIT_AFTER_FIRST_PAINT=1 timeout 120 $viewer $corpus/$name.tif"
    cmds=(-n ours "$cmd")
    [ -x "$anchor" ] && cmds+=(-n anchor "timeout 120 $anchor")
    nice -n "$nice_level" xvfb-run -a hyperfine -N "${runs[@]}" --style basic \
      --export-json "$out/window-$name.json" "${cmds[@]}" >"$out/window-$name.log" 2>&1 ||
      log "window path failed for $name (see $out/window-$name.log)"
    # time inside xvfb-run, so the X server's memory is not counted.
    xvfb-run -a /usr/bin/time -f %M -o "$out/rss-window-$name.txt" env TAVIK_QUIT_AFTER_FIRST_PAINT=1 \
      timeout 120 "$viewer" "$corpus/$name.tif" >/dev/null 2>&1 || echo failed >"$out/rss-window-$name.txt"
  done
else
  log "window path skipped (no $viewer)"
fi

# --- Exit time ------------------------------------------------------------------
# Ctrl+Q to the end of the viewer's process under Xvfb (bench/exit_time.sh): right
# after three Page Downs in each photo file, after sixty in the 1000-page file,
# and while the 20000x20000 tiled page is still being drawn (Ctrl+Q 300 ms after
# the window appears). Target: at most 150 ms. The medians follow the table.
exit_lines=()
if [ "$window" -eq 1 ] && [ -x "$viewer" ] && command -v xdotool >/dev/null; then
  exit_runs=5
  [ "$quick" -eq 1 ] && exit_runs=3
  for entry in rgb-lzw:3:0 rgb-jpeg:3:0 gray16-deflate:3:0 lzw-1000:60:0 tiled-jpeg-20k:0:300; do
    IFS=: read -r name downs wait_ms <<<"$entry"
    [ -e "$corpus/$name.tif" ] || continue
    log "exit time $name"
    "$here/bench/exit_time.sh" "$viewer" "$corpus/$name.tif" "$downs" "$exit_runs" "$wait_ms" \
      >"$out/exit-$name.txt" 2>&1 || log "exit time failed for $name (see $out/exit-$name.txt)"
    exit_lines+=("exit after Ctrl+Q, $name ($downs Page Downs): $(tail -n 1 "$out/exit-$name.txt") ms")
  done
fi

# --- Thumbnails pane ------------------------------------------------------------
# The pane (F9) under Xvfb, driven through XTest (bench/pane_bench.py), with and
# without the pane in the same run: F9 to the first screen of thumbnails and
# Page Down with the pane against without it on the 1000-page file, peak memory
# paging that file to its last page and back, and on the G4 scan all 30
# thumbnails and a Page Down made meanwhile. The lines follow the table.
# window_bench LINES SCRIPT NAME OUT_DIR ARGS...: bench/SCRIPT.py on the viewer
# and the corpus under Xvfb, with ARGS and the bench's niceness; its lines (or
# one saying it failed) are added to the array LINES, its output kept as
# $out/NAME.txt and $out/NAME.err.
window_bench() {
  local -n lines="$1"
  local script="$2" name="$3" dir="$4"
  shift 4
  if xvfb-run -a -s "-screen 0 1280x1024x24" python3 "$here/bench/$script.py" "$viewer" \
    "$corpus" "$dir" "$@" --nice "$nice_level" >"$out/$name.txt" 2>"$out/$name.err"; then
    mapfile -t -O "${#lines[@]}" lines <"$out/$name.txt"
  else
    lines+=("$name: failed (see $out/$name.err)")
  fi
}

pane_lines=()
if [ "$window" -eq 1 ] && [ -x "$viewer" ] && command -v xdotool >/dev/null; then
  pane_args=(--runs 5)
  [ "$quick" -eq 1 ] && pane_args=(--runs 2 --only g4)
  log "thumbnails pane"
  window_bench pane_lines pane_bench pane "$out/pane" "${pane_args[@]}"
fi

# --- Page Down in the window ----------------------------------------------------
# Page Down after idle time on each file under Xvfb (bench/flip_bench.py), from
# the key to the viewer's line saying the new page was drawn. The lines follow
# the table.
flip_lines=()
if [ "$window" -eq 1 ] && [ -x "$viewer" ] && command -v xdotool >/dev/null; then
  flip_args=(--runs 3)
  [ "$quick" -eq 1 ] && flip_args=(--runs 1 --files g4-a4,g3-fax,rgb-lzw,rgb-jpeg)
  log "page down in the window"
  window_bench flip_lines flip_bench flip "$out/flip" "${flip_args[@]}"
  # Against evince (when installed), both timed from outside by the screen's
  # damage (bench/damage_flip.py).
  log "page down against evince"
  window_bench flip_lines damage_flip damage-flip "$out/flip" "${flip_args[@]}"
fi

# --- Printing -------------------------------------------------------------------
# The 30-page G4 scan printed with `tavikview /pt` on the cups-pdf queue of the
# tests, against its first page alone (bench/print_memory.sh): peak memory at
# most 128 MB and at most the one page's plus 20 MB. Skipped where CUPS cannot
# be had. The line is printed after the table.
print_lines=()
if [ -x "$viewer" ] && [ -e "$corpus/g4-a4.tif" ]; then
  log "print g4-a4"
  status=0
  line="$("$here/bench/print_memory.sh" "$viewer" "$corpus/g4-a4.tif" "$out/print" "$nice_level")" ||
    status=$?
  case "$status" in
    0) print_lines+=("$line") ;;
    77) log "printing skipped (no CUPS queue here)" ;;
    *) print_lines+=("print g4-a4: failed (see $out/print/)") ;;
  esac
fi

echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" >>"$out/meta.txt"
{
  python3 "$here/bench/report.py" "$out"
  [ ${#exit_lines[@]} -eq 0 ] || printf '%s\n' "" "${exit_lines[@]}"
  [ ${#pane_lines[@]} -eq 0 ] || printf '%s\n' "" "${pane_lines[@]}"
  [ ${#flip_lines[@]} -eq 0 ] || printf '%s\n' "" "${flip_lines[@]}"
  [ ${#print_lines[@]} -eq 0 ] || printf '%s\n' "" "${print_lines[@]}"
  [ ${#export_lines[@]} -eq 0 ] || printf '%s\n' "" "export (time, size, peak memory):" "${export_lines[@]}"
} | tee "$out/table.txt"
