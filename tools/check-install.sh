#!/usr/bin/env bash
# Installs a configured, built tree into a staging folder and checks what lands
# there: the programs, the desktop entry, the AppStream metainfo, the icons and
# the manual page, each validated with its own tool, and one version throughout.
#   tools/check-install.sh BUILD_DIR [PROGRAM...]
# PROGRAMs are the programs expected in bin/ (default: tavikview tavikview-render).
set -euo pipefail

build="${1:?usage: check-install.sh BUILD_DIR [PROGRAM...]}"
shift
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(tavikview tavikview-render)
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
root="$stage/usr"
app=com.halvorind.TavikView
fail=0
problem() { echo "check-install: $*" >&2; fail=1; }

expected=()
for p in "${programs[@]}"; do expected+=("bin/$p"); done
expected+=(
  share/applications/$app.desktop
  share/metainfo/$app.metainfo.xml
  share/man/man1/tavikview.1.gz
)
thumbnailer=share/thumbnailers/$app.thumbnailer
for p in "${programs[@]}"; do [ "$p" = tavikview-render ] && expected+=("$thumbnailer"); done
for size in 256 48 32 24 16; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$app.png")
done
for f in "${expected[@]}"; do
  [ -e "$root/$f" ] || problem "missing $f"
done
for p in "${programs[@]}"; do
  [ ! -e "$root/bin/$p" ] || [ -x "$root/bin/$p" ] || problem "bin/$p is not executable"
done

desktop="$root/share/applications/$app.desktop"
if [ -e "$desktop" ]; then
  desktop-file-validate "$desktop" || problem "desktop-file-validate failed"
  grep -qx 'Exec=tavikview %f' "$desktop" || problem "the system entry's Exec is not 'tavikview %f'"
fi

# The thumbnailer: its program is one installed here, and its Exec takes the
# size, the input and the output.
if [ -e "$root/$thumbnailer" ]; then
  grep -qx '\[Thumbnailer Entry\]' "$root/$thumbnailer" || problem "thumbnailer lacks its group"
  grep -qx 'TryExec=tavikview-render' "$root/$thumbnailer" || problem "thumbnailer TryExec is wrong"
  exec_line="$(sed -n 's/^Exec=//p' "$root/$thumbnailer")"
  for field in %s %i %o; do
    [[ " $exec_line " == *" $field "* ]] || problem "thumbnailer Exec lacks $field: $exec_line"
  done
  [ -x "$root/bin/${exec_line%% *}" ] || problem "thumbnailer Exec runs ${exec_line%% *}, not installed"
  grep -q '^MimeType=image/tiff;' "$root/$thumbnailer" || problem "thumbnailer is not for image/tiff"
fi

metainfo="$root/share/metainfo/$app.metainfo.xml"
if [ -e "$metainfo" ]; then
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" >/dev/null || problem "appstreamcli validate failed"
  else
    appstream-util validate-relax --nonet "$metainfo" || problem "appstream-util validate-relax failed"
  fi
fi

man="$root/share/man/man1/tavikview.1.gz"
if [ -e "$man" ]; then
  warnings="$(zcat "$man" | groff -man -Tutf8 -ww -z 2>&1)" || true
  [ -z "$warnings" ] || problem "manual page: $warnings"
fi

# One version: the program's, the metainfo's release, the manual page's.
if [ -x "$root/bin/tavikview" ] && [ -e "$metainfo" ] && [ -e "$man" ]; then
  version="$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/bin/tavikview" --version)"
  [ "${version#TavikView }" != "$version" ] || problem "unexpected --version output: $version"
  number="${version#TavikView }"
  grep -q "<release version=\"$number\"" "$metainfo" || problem "metainfo has no release $number"
  zcat "$man" | grep -q "\"TavikView $number\"" || problem "manual page is not for $number"
fi

# The print module the viewer loads when asked to print, where the installed
# viewer finds it: a print run reaches the module's own answer (no printer,
# since no print server is named), not "Printing is not available".
if [ -x "$root/bin/tavikview" ]; then
  module="$(find "$root" -name tavik-print.so)"
  [ -n "$module" ] || problem "missing the print module tavik-print.so"
  home="$stage/home"
  mkdir -p "$home"
  said="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$home" \
    XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" CUPS_SERVER="$home/no-cups" \
    "$root/bin/tavikview" /p "$(dirname "${BASH_SOURCE[0]}")/../res/samples/three-pages.tif" \
    2>&1 >/dev/null || true)"
  grep -q "no default printer is set" <<<"$said" ||
    problem "the installed tavikview does not reach its print module: $said"
fi

[ "$fail" -eq 0 ] && echo "check-install: ok (${#expected[@]} files)"
exit "$fail"
