#!/usr/bin/env bash
# Makes the benchmark corpus (synthetic, reproducible) into a folder:
#   bench/make_corpus.sh [--quick] [--writer PATH] [DIR]     (DIR default: build/bench-corpus)
# Files that already exist are kept. --quick makes only the small files. The
# writer is tavik-bench-make-tiff (built from bench/corpus/); run.sh passes the
# one it built. Each file is checked with tiffinfo for its page count.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
quick=0
writer=""
dir=""
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=1 ;;
    --writer) writer="$2"; shift ;;
    -h|--help) sed -n '2,7p' "$0"; exit 0 ;;
    *) dir="$1" ;;
  esac
  shift
done
dir="${dir:-$here/build/bench-corpus}"
if [ -z "$writer" ]; then
  writer="$here/build-bench/bench/tavik-bench-make-tiff"
fi
if [ ! -x "$writer" ]; then
  echo "make_corpus: writer $writer not built (bench/run.sh builds it)" >&2
  exit 2
fi
command -v tiffinfo >/dev/null || { echo "make_corpus: tiffinfo missing (bench/deps.sh)" >&2; exit 2; }
mkdir -p "$dir"

# name  pages  quick?  (sizes and codecs are in corpus/make_tiff.cpp)
corpus=(
  "g4-a4 30 1"
  "g3-fax 10 1"
  "rgb-lzw 5 1"
  "rgb-jpeg 5 1"
  "rgb-lzw-icc 5 1"
  "rgb-jpeg-icc 5 1"
  "gray16-deflate 3 0"
  "tiled-jpeg-20k 1 0"
  "lzw-1000 1000 0"
  "rgb-lzw-20k 1 0"
  "a0-g4 1 0"
)

# The two 20000x20000 pages take about 2 GB together; refuse to start on a full disk.
avail_mb=$(df -Pm "$dir" | awk 'NR==2 {print $4}')
if [ "$avail_mb" -lt 5000 ]; then
  echo "make_corpus: only ${avail_mb} MB free under $dir; need about 5 GB" >&2
  exit 1
fi

for entry in "${corpus[@]}"; do
  read -r name pages in_quick <<<"$entry"
  [ "$quick" -eq 1 ] && [ "$in_quick" -eq 0 ] && continue
  out="$dir/$name.tif"
  if [ -e "$out" ]; then
    continue
  fi
  echo "make_corpus: writing $out"
  start=$(date +%s)
  nice -n 10 "$writer" "$name" "$out.part"
  got=$(tiffinfo "$out.part" 2>/dev/null | grep -c '^TIFF Directory at offset' || true)
  if [ "$got" -ne "$pages" ]; then
    echo "make_corpus: $name has $got pages, expected $pages" >&2
    rm -f "$out.part"
    exit 1
  fi
  mv "$out.part" "$out"
  echo "make_corpus: $name done in $(( $(date +%s) - start )) s, $(du -h "$out" | cut -f1)"
done
