#!/usr/bin/env bash
# The export rows of the benchmark, side by side in one run: PDF export of the
# 30-page G4 scan and of the 5-page JPEG photo file (tavikview-render --export)
# against tiff2pdf and img2pdf, and TIFF export of pages 10-20 of the G4 scan
# against tiffcp: mean time (rounds of hyperfine), file size and peak resident memory
# (/usr/bin/time -f %M) of each. Prints one line a command.
#   bench/export_rows.sh RENDER CORPUS OUT [HYPERFINE RUN OPTIONS...]
# Targets: PDF time at most tiff2pdf's and size within 2% of it, peak memory at
# most 64 MB; TIFF time at most tiffcp's.
set -euo pipefail

render="$1"
corpus="$2"
out="$3"
shift 3
runs=("$@")
[ ${#runs[@]} -gt 0 ] || runs=(--warmup 1 --min-runs 5 --max-runs 10)
nice_level="${TAVIK_BENCH_NICE:-10}"
mkdir -p "$out/export"

# Rounds of hyperfine per row, the commands in a turned order in each: tools
# a few percent apart are compared on a machine whose speed drifts over the
# seconds of a row, and the first command of a run would otherwise always
# meet the drift first.
rounds="${TAVIK_EXPORT_ROUNDS:-4}"

# row TAG OUTPUT NAME=COMMAND...: times the commands together, then prints
# "TAG NAME time size peak" for each, the time the mean over all rounds' runs.
row() {
  local tag="$1" output="$2"
  shift 2
  local named=("$@") failed=0 round
  for ((round = 0; round < rounds; round++)); do
    local args=() prepare=() name cmd i
    for ((i = 0; i < ${#named[@]}; i++)); do
      local entry="${named[(i + round) % ${#named[@]}]}"
      name="${entry%%=*}"
      cmd="${entry#*=}"
      args+=(-n "$name" "$cmd")
      # Each run writes a new file, as an export usually does: replacing one
      # makes ext4 write the old one's successor out at once, a cost of the
      # file system rather than of the tool, and one that differs between a
      # rename (ours) and a truncation (the others).
      prepare+=(--prepare "rm -f ${output//@/$name}")
    done
    nice -n "$nice_level" hyperfine -N "${runs[@]}" --style basic "${prepare[@]}" \
      --export-json "$out/export/$tag-$round.json" "${args[@]}" >"$out/export/$tag-$round.log" 2>&1 ||
      failed=1
  done
  if [ "$failed" -eq 1 ]; then
    echo "$tag: hyperfine failed (see $out/export/$tag-*.log)"
    return 0
  fi
  for entry in "${named[@]}"; do
    name="${entry%%=*}"
    cmd="${entry#*=}"
    # shellcheck disable=SC2086 # the command is one line of words, as hyperfine ran it
    /usr/bin/time -f %M -o "$out/export/$tag-$name.rss" $cmd >/dev/null 2>&1 ||
      echo failed >"$out/export/$tag-$name.rss"
    local written="${output//@/$name}"
    python3 - "$out/export/$tag" "$rounds" "$name" "$tag" "$written" "$out/export/$tag-$name.rss" <<'PY'
import json, os, sys
stem, rounds, name, tag, written, rss = sys.argv[1:]
times = [t for k in range(int(rounds))
         for r in json.load(open(f"{stem}-{k}.json"))["results"] if r["command"] == name
         for t in r["times"]]
mean = sum(times) / len(times)
size = os.path.getsize(written) if os.path.exists(written) else 0
peak = open(rss).read().strip()
peak = f"{int(peak) / 1024:.1f} MB" if peak.isdigit() else peak
print(f"{tag:<24} {name:<9} {mean * 1000:8.1f} ms {size:>12} bytes  peak {peak}  ({len(times)} runs)")
PY
  done
}

pages_10_20=$(seq -s, 9 19)
if [ -e "$corpus/g4-a4.tif" ]; then
  row pdf-g4-a4 "$out/export/g4-a4-@.pdf" \
    "ours=$render --export $out/export/g4-a4-ours.pdf $corpus/g4-a4.tif" \
    "tiff2pdf=tiff2pdf -o $out/export/g4-a4-tiff2pdf.pdf $corpus/g4-a4.tif" \
    "img2pdf=img2pdf -o $out/export/g4-a4-img2pdf.pdf $corpus/g4-a4.tif"
  row tiff-g4-a4-p10-20 "$out/export/g4-a4-p10-20-@.tif" \
    "ours=$render --export $out/export/g4-a4-p10-20-ours.tif --pages 10-20 $corpus/g4-a4.tif" \
    "tiffcp=tiffcp $corpus/g4-a4.tif,$pages_10_20 $out/export/g4-a4-p10-20-tiffcp.tif"
fi
if [ -e "$corpus/rgb-jpeg.tif" ]; then
  row pdf-rgb-jpeg "$out/export/rgb-jpeg-@.pdf" \
    "ours=$render --export $out/export/rgb-jpeg-ours.pdf $corpus/rgb-jpeg.tif" \
    "tiff2pdf=tiff2pdf -o $out/export/rgb-jpeg-tiff2pdf.pdf $corpus/rgb-jpeg.tif"
  # img2pdf cannot take JPEG-in-TIFF as stored: it decodes every page and
  # stores it with Flate, half a minute a run, so it runs once.
  runs=(--runs 1)
  rounds=1
  row pdf-rgb-jpeg-img2pdf "$out/export/rgb-jpeg-@.pdf" \
    "img2pdf=img2pdf -o $out/export/rgb-jpeg-img2pdf.pdf $corpus/rgb-jpeg.tif"
fi
