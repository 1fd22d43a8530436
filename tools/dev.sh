#!/usr/bin/env bash
# One entry point for setting up, building, testing and running TavikView.
#   tools/dev.sh run [FILE]   install what is missing, build, open the viewer on FILE (default: the bundled sample)
#   tools/dev.sh test         install what is missing, build, run the whole test suite
#   tools/dev.sh deps         install what is missing only
#   tools/dev.sh build        configure and build (build/)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TAVIK_BUILD_DIR:-$here/build}"

# Debian 12 packages the build, the tests and the viewer need.
packages=(
  build-essential cmake ninja-build pkg-config git
  libtiff-dev libpng-dev libtiff-tools
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-image-formats-plugins
  libgtest-dev libgmock-dev libbenchmark-dev hyperfine
  clang libclang-rt-14-dev
  xvfb xauth xdotool x11-utils imagemagick
  desktop-file-utils appstream
)

deps() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build"
}

case "${1:-}" in
  deps) deps ;;
  build) deps; build ;;
  test)
    deps
    build
    ctest --test-dir "$build" --output-on-failure
    ;;
  run)
    deps
    build
    sample="${2:-$here/res/samples/three-pages.tif}"
    if [ -x "$build/shell/tavikview" ]; then
      exec "$build/shell/tavikview" "$sample"
    else
      "$build/tools/tavikview-render" --png "$build/preview.png" "$sample"
      echo "Rendered $sample to $build/preview.png"
    fi
    ;;
  *)
    sed -n '2,6p' "$0"
    exit 2
    ;;
esac
