#!/usr/bin/env bash
# End-to-end test on a real Wayland compositor: a headless sway (pixman
# renderer, one 1600x1000 output, no XWayland), screenshots by grim, keys by
# wtype. The viewer starts as on a Wayland desktop session (XDG_SESSION_TYPE
# wayland, a DISPLAY that leads nowhere, no QT_QPA_PLATFORM), so Qt must pick
# its Wayland platform by itself. At output scale 2 and then 1.5:
#   - the window is a native one (xdg-shell) with the app id
#     com.halvorind.TavikView;
#   - at scale 2, Page Down shows the next page;
#   - a checkerboard of single pixels exactly as tall as the client area (measured
#     from the fitted sample) is shown one page pixel on each screen pixel. At 1.5
#     that needs the compositor's fractional scale (wp_fractional_scale_v1) and a
#     Qt that uses it; without them Qt draws at the next whole scale (2) and the
#     compositor shrinks the window by 0.75, so single pixels turn into grey: the
#     test then checks that Qt drew at 2 (never at 1, enlarged) and says so.
# sway refuses to run as root: run as root, the compositor and the viewer run as
# an unprivileged user (tavik-e2e, created when missing) from a private copy of
# the viewer. Exits 77 (skipped) only when the compositor cannot run here.
#   wayland_test.sh TAVIKVIEW PROBE WORKDIR
set -euo pipefail
. "$(dirname "$0")/lib.sh"
tavikview="$1"
probe="$2"
work="$3"
mkdir -p "$work"
# The session is the one started here, whatever this test was started from.
unset WAYLAND_DISPLAY SWAYSOCK DISPLAY

for tool in sway swaymsg grim wtype identify setpriv; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (tools/dev.sh deps installs it)"
done

# Who runs the compositor and the viewer.
user=""
if [ "$(id -u)" -eq 0 ]; then
  user=tavik-e2e
  id "$user" >/dev/null 2>&1 ||
    useradd --system --no-create-home --shell /usr/sbin/nologin "$user" >/dev/null 2>&1 ||
    skip "no unprivileged user to run sway as (useradd failed)"
fi

# The session's runtime folder (XDG_RUNTIME_DIR: the user's own, mode 0700),
# which also holds the copies of the viewer and of the test files.
run=$(mktemp -d "${TMPDIR:-/tmp}/tavik-wayland.XXXXXX")
chmod 0700 "$run"
[ -z "$user" ] || chown "$user": "$run"
cp "$tavikview" "$run/tavikview"
cp "$(dirname "$0")/../../lsan.supp" "$run/lsan.supp"

# session_command COMMAND...: sets the array `session` to COMMAND run in the
# session's environment, as the session's user, in one process (its id is
# COMMAND's: what `kill` ends).
session_command() {
  local name environment=(PATH="$PATH" HOME="$run" XDG_RUNTIME_DIR="$run" LANG=C.UTF-8)
  [ -z "${WAYLAND_DISPLAY:-}" ] || environment+=(WAYLAND_DISPLAY="$WAYLAND_DISPLAY" SWAYSOCK="$SWAYSOCK")
  for name in ASAN_OPTIONS UBSAN_OPTIONS; do
    [ -z "${!name:-}" ] || environment+=("$name=${!name}")
  done
  environment+=(LSAN_OPTIONS="suppressions=$run/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}")
  session=(env -i "${environment[@]}" "$@")
  [ -z "$user" ] || session=(setpriv --reuid="$user" --regid="$user" --init-groups "${session[@]}")
}

# as_user COMMAND...: runs COMMAND so (session_command).
as_user() {
  session_command "$@"
  "${session[@]}"
}

# give FILE...: the files made here, readable by the session's user.
give() {
  [ -z "$user" ] || chown "$user": "$@"
}

pids=()
finish() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  cp "$run"/*.png "$run"/*.log "$work"/ 2>/dev/null || true
  rm -rf "$run"
}
trap finish EXIT

# The compositor.
cat >"$run/config" <<'EOF'
xwayland disable
output HEADLESS-1 resolution 1600x1000 scale 1
default_border none
EOF
give "$run/config"
session_command env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  sway -c "$run/config"
"${session[@]}" >"$run/sway.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 40); do
  socket=$(find "$run" -maxdepth 1 -name 'wayland-*' -type s -printf '%f\n' | head -n 1)
  ipc=$(find "$run" -maxdepth 1 -name 'sway-ipc.*.sock' -type s | head -n 1)
  if [ -n "$socket" ] && [ -n "$ipc" ]; then
    export WAYLAND_DISPLAY="$socket" SWAYSOCK="$ipc"
    as_user swaymsg -t get_outputs >/dev/null 2>&1 && break
    unset WAYLAND_DISPLAY SWAYSOCK
  fi
  sleep 0.25
done
[ -n "${WAYLAND_DISPLAY:-}" ] || { tail -n 20 "$run/sway.log"; skip "sway cannot start here"; }
echo "headless sway $(sway --version | sed 's/sway version //') on $WAYLAND_DISPLAY, as ${user:-$(id -un)}"

# Qt binds the seat's keyboard when it connects: a virtual keyboard (a wtype that
# waits an hour) must be there before any viewer starts.
session_command wtype -s 3600000
"${session[@]}" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 40); do
  as_user swaymsg -t get_inputs 2>/dev/null | grep -q '"type": "keyboard"' && break
  sleep 0.25
done

# screenshot SHOT: the output into SHOT (for lib.sh's `settled`); the window
# fills the output, so X and Y are 0 and WIDTH and HEIGHT the screenshot's size.
X=0
Y=0
screenshot() {
  as_user grim "$1"
  read -r WIDTH HEIGHT < <(identify -format '%w %h\n' "$1")
}

# start_viewer FILE [ENV...]: the viewer on FILE as a Wayland session starts it,
# with ENV added; `app` is its process id. Waits for its window: a native one
# (xdg-shell) with the app id and the file's title.
start_viewer() {
  local file="$1" name
  shift
  name=$(basename "$file")
  session_command env XDG_SESSION_TYPE=wayland DISPLAY=:404 "$@" "$run/tavikview" "$file"
  "${session[@]}" >"$run/viewer.log" 2>&1 &
  app=$!
  pids+=("$app")
  for _ in $(seq 1 60); do
    as_user swaymsg "[app_id=\"^com\\.halvorind\\.TavikView\$\" shell=\"xdg_shell\" title=\"^${name//./\\.} - Tavik View\$\"] nop" \
      >/dev/null 2>&1 && return 0
    sleep 0.25
  done
  echo "FAILED: no native window with the app id com.halvorind.TavikView for $name; windows:"
  as_user swaymsg -t get_tree | grep -E '"(name|app_id|shell)"' || true
  tail -n 20 "$run/viewer.log"
  exit 1
}

stop_viewer() {
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
}

"$probe" sample "$run/sample.tif"
give "$run/sample.tif"
for scale in 2 1.5; do
  as_user swaymsg output HEADLESS-1 scale "$scale" >/dev/null
  echo "output scale $scale:"

  # 1. The sample: the window's app id, the page fitted, Page Down.
  start_viewer "$run/sample.tif"
  echo "ok: a native Wayland window with the app id com.halvorind.TavikView"
  settled "$run/sample-$scale.png" where '[ "$page" = 1 ]' || { echo "FAILED: page 1 of the sample is not shown"; exit 1; }
  page_h=$height
  if [ "$scale" = 2 ]; then
    as_user wtype -k Next
    settled "$run/page-down-$scale.png" where '[ "$page" = 2 ]' ||
      { echo "FAILED: Page Down does not show page 2 (see $work/page-down-$scale.png)"; exit 1; }
    echo "ok: Page Down shows page 2"
  fi
  stop_viewer
  page_w=$((page_h / 2))
  echo "client area $page_h screen pixels high: page of ${page_w}x$page_h"

  # 2. The checkerboard, fitted at 100% when the window is drawn in screen pixels.
  "$probe" checker "$run/checker.tif" "$page_w" "$page_h"
  give "$run/checker.tif"
  start_viewer "$run/checker.tif" WAYLAND_DEBUG=client
  kept=0
  for _ in $(seq 1 40); do
    screenshot "$run/checker-$scale.png"
    if "$probe" checked "$run/checker-$scale.png" 0 0 "$WIDTH" "$HEIGHT" "$page_w" "$page_h" 2>"$run/checked.log"; then
      kept=1
      break
    fi
    sleep 0.25
  done
  stop_viewer
  buffer_scale=$(grep -ao 'set_buffer_scale([0-9]*)' "$run/viewer.log" | tail -n 1 | tr -dc 0-9)
  if [ "$kept" = 1 ]; then
    echo "ok: every page pixel on its own screen pixel at scale $scale"
  elif [ "$scale" = 2 ]; then
    cat "$run/checked.log"
    echo "FAILED: the page is not shown pixel for pixel at scale 2 (see $work/checker-$scale.png)"
    exit 1
  elif [ "${buffer_scale:-1}" -ge 2 ]; then
    echo "note: at scale $scale Qt draws the window at buffer scale $buffer_scale and the compositor" \
      "shrinks it by $(awk "BEGIN { print $scale / $buffer_scale }"): single page pixels are not kept" \
      "($(cat "$run/checked.log"))"
  else
    echo "FAILED: at scale $scale Qt draws the window at buffer scale ${buffer_scale:-1}," \
      "enlarged by the compositor (see $work/checker-$scale.png)"
    exit 1
  fi
done
echo "Wayland end-to-end test passed"
