# What the end-to-end scripts share; sourced, not run.

# The test cannot run here: CTest counts status 77 as skipped.
skip() {
  echo "SKIPPED: $*"
  exit 77
}

# require_x SCREEN: skips unless the X tools the scripts use are installed and
# Xvfb starts with a screen of SCREEN (e.g. 1024x768).
require_x() {
  for tool in xvfb-run Xvfb xauth xdotool xprop xwininfo import; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (tools/dev.sh deps installs it)"
  done
  xvfb-run -a -n "$(display_base)" -s "-screen 0 $1x24" true >/dev/null 2>&1 ||
    skip "Xvfb cannot start here"
}

# display_base: the X display number this script's servers are looked for
# from, one of its own (by the script's name and scale) so scripts run side by
# side do not race for the same free number.
display_base() {
  local sum
  sum=$(printf '%s %s' "$(basename "$0")" "${TAVIK_E2E_SCALE:-}" | cksum | cut -d' ' -f1)
  echo $((100 + 10 * (sum % 80)))
}

# on_xvfb SCREEN ARGS...: run first, by a script given ARGS. Outside an X server
# of its own, skips unless one can start here (require_x), then runs the script
# again with ARGS inside a fresh Xvfb with a screen of SCREEN and ends with its
# status. Inside, sets the environment of the run (e2e_environment) and returns.
on_xvfb() {
  local screen="$1"
  shift
  if [ -z "${TAVIK_E2E_INNER:-}" ]; then
    require_x "$screen"
    in_xvfb "$screen" "$0" "$@"
    exit $?
  fi
  e2e_environment
}

# in_xvfb SCREEN COMMAND...: runs COMMAND inside a fresh Xvfb with a screen of SCREEN.
in_xvfb() {
  local screen="$1"
  shift
  TAVIK_E2E_INNER=1 xvfb-run -a -n "$(display_base)" -s "-screen 0 ${screen}x24" "$@"
}

# e2e_prologue SCREEN TAVIKVIEW PROBE WORKDIR: the start of an end-to-end test,
# run with the test's arguments: on its own Xvfb (on_xvfb), with `tavikview`,
# `probe` and `work` set from the arguments, the work folder made, and the
# processes it starts ended when it ends (end_at_exit).
e2e_prologue() {
  on_xvfb "$@"
  tavikview="$2"
  probe="$3"
  work="$4"
  mkdir -p "$work"
  # Settings of its own: what one test remembers reaches no other.
  export XDG_CONFIG_HOME="$work/config"
  end_at_exit
}

# end_at_exit: the processes whose ids are added to the array `pids` are ended
# when the script ends.
end_at_exit() {
  pids=()
  trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT
}

# The environment of a run on the X server: Qt's X11 platform, and for
# sanitizer builds no reports of leaks that Qt and the system libraries keep
# (the tests' one suppressions file).
e2e_environment() {
  export QT_QPA_PLATFORM=xcb
  export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}

# start_window_manager: openbox, when installed, managing the screen before this
# returns. Its process id is added to the array `pids`.
start_window_manager() {
  command -v openbox >/dev/null 2>&1 || { echo "no window manager (openbox is not installed)"; return 0; }
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 1 40); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.25
  done
  echo "under openbox"
}

# find_window NAME: prints the first visible window named NAME (a regular
# expression), waited for up to 15 s; false when none comes. A search may meet
# a window being destroyed (a dialog closing, a viewer just ended) and fail
# with an X error: it is tried again.
find_window() {
  local found=""
  for _ in $(seq 1 60); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.25
  done
  return 1
}

# indicator: the page indicator's text, copied from its entry (Ctrl+G selects
# it, Ctrl+C copies it, Escape gives the focus back to the page), read back
# through `$probe clipboard`.
indicator() {
  xdotool key --clearmodifiers ctrl+g
  sleep 0.3
  xdotool key --clearmodifiers ctrl+c
  sleep 0.3
  "$probe" clipboard 2>/dev/null
  xdotool key --clearmodifiers Escape
  sleep 0.2
}

# start_viewer FILE: starts $tavikview on FILE and waits for its main window:
# sets `app` to its process id (added to `pids`), `wid` to the window, and X,
# Y, WIDTH and HEIGHT to the window's place and size (client_geometry).
start_viewer() {
  "$tavikview" "$1" &
  app=$!
  pids+=("$app")
  wid=$(find_window "$(basename "$1") - Tavik View") || { echo "FAILED: no window for $1"; exit 1; }
  client_geometry "$wid"
}

# client_geometry WID: sets X, Y, WIDTH and HEIGHT (device pixels) to the
# window's own place and size. xwininfo, because xdotool counts the frame of a
# reparenting window manager in twice.
client_geometry() {
  eval "$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *\(-*[0-9]*\)/X=\1/p
    s/^ *Absolute upper-left Y: *\(-*[0-9]*\)/Y=\1/p
    s/^ *Width: *\([0-9]*\)/WIDTH=\1/p
    s/^ *Height: *\([0-9]*\)/HEIGHT=\1/p')"
}

# screenshot SHOT: the whole screen into SHOT. A script on another display
# system defines its own after sourcing this file.
screenshot() {
  import -window root "$1"
}

# settled SHOT CHECK CONDITION: takes screenshots of the screen into SHOT until
# `$probe CHECK SHOT X Y WIDTH HEIGHT` (where, number) prints the same twice
# running, the screen having settled, and CONDITION (shell code over the
# variables it prints, which are set) holds. False when that does not come
# within 15 seconds.
settled() {
  local shot="$1" check="$2" condition="$3" before="" out=""
  for _ in $(seq 1 60); do
    screenshot "$shot"
    if out=$("$probe" "$check" "$shot" "$X" "$Y" "$WIDTH" "$HEIGHT" 2>/dev/null); then
      eval "$out"
      if [ "$out" = "$before" ] && eval "$condition"; then return 0; fi
      before="$out"
    fi
    sleep 0.25
  done
  return 1
}
