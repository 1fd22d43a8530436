#!/usr/bin/env bash
# End-to-end test of following the open file on disk, on a real X server (Xvfb)
# under a window manager (openbox, when installed). A file of three numbered
# pages is open on page 2, zoomed: a page appended with `tiffcp -a` is counted
# within two seconds ("2 / 4"), the page still shown as it was, no message; the
# file rewritten in place by a slow writer is shown anew once whole, with no
# message on the way; a file renamed over it is shown; deleted, the page stays
# and a note says so. A damaged file named at start has its message box in the
# middle of the window. Exits 77 (skipped) only when no X server can be started.
#   reload_test.sh TAVIKVIEW PROBE WORKDIR
set -euo pipefail
. "$(dirname "$0")/lib.sh"
e2e_prologue 1024x768 "$@"
start_window_manager
command -v tiffcp >/dev/null 2>&1 || skip "tiffcp is not installed (tools/dev.sh deps installs it)"

key() { xdotool key --clearmodifiers "$@"; }
release_keys() { xdotool keyup ctrl shift alt Return 2>/dev/null || true; }
trap 'release_keys; for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT
fail() {
  echo "FAILED: $*"
  exit 1
}
step=0
expect_number() {
  step=$((step + 1))
  number=""
  settled "$work/step-$step.png" number "[ \"\$number\" = $1 ]" ||
    fail "expected page number $1, saw '${number:-nothing}' (see $work/step-$step.png)"
  echo "ok: page number $1 shown"
}
# No window of the viewer's but its main window: no message box came.
expect_no_message() {
  local shown
  shown=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)
  [ "$shown" -eq 1 ] || fail "$1: $shown windows of the viewer are shown (a message box?)"
  echo "ok: no message ($1)"
}
# The page area of the window (below the band) as an image.
page_area() {
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "${WIDTH}x$((HEIGHT - 60))+$X+$((Y + 50))" +repage "$1"
}

file="$work/doc.tif"
"$probe" numbered "$file" 3 1
start_viewer "$file"
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
expect_number 1
key Next
expect_number 2
key plus
sleep 1
page_area "$work/before.png"
[ "$(indicator)" = "2 / 3" ] || fail "the indicator does not say 2 / 3"

# 1. A page appended, as a scanner's batch does.
"$probe" numbered "$work/extra.tif" 1 4
tiffcp -a "$work/extra.tif" "$file"
sleep 1.5
seen=$(indicator)
[ "$seen" = "2 / 4" ] || fail "two seconds after the append the indicator says \"$seen\", not \"2 / 4\""
echo "ok: the appended page is counted, still on page 2"
page_area "$work/after-append.png"
differ=$(compare -metric AE "$work/before.png" "$work/after-append.png" null: 2>&1 || true)
[ "$differ" = 0 ] || fail "page 2 is not shown as before the append ($differ pixels differ)"
echo "ok: page 2 is shown at the same zoom and place"
expect_no_message "after the append"

# 2. Rewritten in place by a slow writer: four pieces, a pause after each.
"$probe" numbered "$work/new.tif" 3 11
size=$(stat -c %s "$work/new.tif")
piece=$(((size + 3) / 4))
: >"$file"
for i in 0 1 2 3; do
  dd if="$work/new.tif" of="$file" bs="$piece" skip="$i" seek="$i" count=1 conv=notrunc status=none
  sleep 0.6
  expect_no_message "while the file is being written"
done
key f
expect_number 12
expect_no_message "once the file is whole"

# 3. Replaced by a rename, as editors save.
"$probe" numbered "$work/renamed.tif" 3 21
mv "$work/renamed.tif" "$file"
expect_number 22
expect_no_message "after the rename"

# 4. Deleted: the page stays, and a quiet note says the file is gone.
page_area "$work/before-delete.png"
rm "$file"
sleep 1.5
expect_number 22
page_area "$work/after-delete.png"
differ=$(compare -metric AE "$work/before-delete.png" "$work/after-delete.png" null: 2>&1 || true)
[ "$differ" != 0 ] || fail "no note is shown once the file is deleted"
echo "ok: a note is shown ($differ pixels)"
expect_no_message "after the delete"
release_keys
kill "$app" 2>/dev/null || true

# 5. A damaged file named at start: its message box stands in the middle of the
# main window, once the window manager has placed the window.
head -c 4000 /dev/zero | tr '\0' 'x' >"$work/damaged.tif"
printf 'II*\000\010\000\000\000' | dd of="$work/damaged.tif" conv=notrunc status=none
start_viewer "$work/damaged.tif"
box=""
for _ in $(seq 1 40); do
  box=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | grep -v "^$wid\$" | head -n 1 || true)
  [ -n "$box" ] && break
  sleep 0.25
done
[ -n "$box" ] || fail "no message box for the damaged file"
sleep 1
main=($X $Y $WIDTH $HEIGHT)
client_geometry "$box"
dx=$((X + WIDTH / 2 - main[0] - main[2] / 2))
dy=$((Y + HEIGHT / 2 - main[1] - main[3] / 2))
[ "${dx#-}" -le 40 ] && [ "${dy#-}" -le 40 ] ||
  fail "the message box's middle is $dx,$dy from the window's"
echo "ok: the start-up message box is centred on the window ($dx,$dy)"
kill "$app" 2>/dev/null || true
echo "PASSED"
