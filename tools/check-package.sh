#!/usr/bin/env bash
# Builds the Debian package and checks it.
#   tools/check-package.sh [--install]
# Without --install: builds (the tree tools/dev.sh builds: build/, or
# $TAVIK_BUILD_DIR), runs the staging-install checks, makes the .deb with CPack
# and checks its fields and contents.
# With --install (CI, or a throwaway machine): also installs the package with
# apt-get, runs the installed `tavikview --version` and removes the package.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TAVIK_BUILD_DIR:-$here/build}"
# The programs the package must hold (TAVIK_PACKAGE_PROGRAMS narrows this while
# a program's branch is not merged yet).
read -r -a programs <<<"${TAVIK_PACKAGE_PROGRAMS:-tavikview tavikview-render}"
install=0
[ "${1:-}" = "--install" ] && install=1

[ -f "$build/CMakeCache.txt" ] ||
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "${programs[@]}" tavik_man
"$here/tools/check-install.sh" "$build" "${programs[@]}"

(cd "$build" && rm -f ./*.deb && cpack -G DEB >/dev/null)
deb="$(ls "$build"/tavikview_*.deb)"
echo "check-package: built $deb"

version="$(cd "$here" && sed -n 's/^project(TavikView VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
field() { dpkg-deb -f "$deb" "$1"; }
fail=0
[ "$(field Package)" = tavikview ] || { echo "wrong Package: $(field Package)"; fail=1; }
[ "$(field Version)" = "$version" ] || { echo "wrong Version: $(field Version)"; fail=1; }
for dep in libqt6widgets6 libqt6gui6 libqt6core6 libtiff6 libhpdf-2.3.0 liblcms2-2 libqt6printsupport6 \
    libcups2 qt6-qpa-plugins qt6-wayland; do
  field Depends | grep -q "$dep" || { echo "Depends lacks $dep: $(field Depends)"; fail=1; }
done
contents="$(dpkg-deb -c "$deb")"
files=()
for p in "${programs[@]}"; do files+=("./usr/bin/$p"); done
if [[ " ${programs[*]} " == *" tavikview-render "* ]]; then
  files+=(./usr/share/thumbnailers/com.halvorind.TavikView.thumbnailer)
fi
if [[ " ${programs[*]} " == *" tavikview "* ]]; then
  # The print module the viewer loads when asked to print.
  grep -q "/tavikview/tavik-print.so\$" <<<"$contents" || { echo "package lacks tavik-print.so"; fail=1; }
fi
for f in "${files[@]}" \
    ./usr/share/applications/com.halvorind.TavikView.desktop \
    ./usr/share/metainfo/com.halvorind.TavikView.metainfo.xml \
    ./usr/share/man/man1/tavikview.1.gz \
    ./usr/share/icons/hicolor/48x48/apps/com.halvorind.TavikView.png; do
  grep -q " $f\$" <<<"$contents" || { echo "package lacks $f"; fail=1; }
done
[ "$fail" -eq 0 ] || exit 1

if [ "$install" -eq 1 ]; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
  got="$(env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/tavikview --version)"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tavikview >/dev/null
  [ "$got" = "TavikView $version" ] || { echo "installed tavikview --version said: $got"; exit 1; }
  echo "check-package: installed, ran '$got', removed"
fi
echo "check-package: ok"
