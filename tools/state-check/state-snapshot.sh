#!/usr/bin/env bash
# Writes the render tool's state lines and exit status for every TIFF under the
# folders given, through one fixed list of operations that pages, zooms, scrolls,
# resizes and fits. Two runs of this script, before and after a change, compared
# with `cmp`, show whether the change kept the viewer's behaviour byte for byte.
#   tools/state-check/state-snapshot.sh RENDER OUT FOLDER...
set -euo pipefail
render="$1"
out="$2"
shift 2
ops="next,zoomin,zoomin,vscroll:3,hscroll:3,vscroll:5:40,hscroll:4:25,resize:300x200,paint"
ops+=",zoomout,last,prev,page:2,fit,resize:900x700,zoomin,vscroll:7,hscroll:6,first,paint"
: >"$out"
while IFS= read -r -d '' file; do
  # Paths are written relative to the folder given, so two checkouts compare equal.
  for root in "$@"; do
    case "$file" in "$root"/*) name="${file#"$root"/}" ;; esac
  done
  {
    echo "== $name"
    status=0
    timeout 60 "$render" --client 640x480 --do "$ops" --state - "$file" 2>&1 || status=$?
    echo "exit $status"
  } >>"$out"
done < <(find "$@" -type f \( -iname '*.tif' -o -iname '*.tiff' \) -print0 | LC_ALL=C sort -z)
# Problem texts name the file; drop the folder so two checkouts compare equal.
for root in "$@"; do
  sed -i "s|$root/||g" "$out"
done
