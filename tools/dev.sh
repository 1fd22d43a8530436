#!/usr/bin/env bash
# One entry point for setting up, building, testing and running TavikView.
#   tools/dev.sh run [FILE]   install what is missing, build, open the viewer on FILE (default: the bundled sample)
#   tools/dev.sh test         install what is missing, build, run the whole test suite, then the
#                             same tests under ASan+UBSan (build-asan/) and a 60 s fuzz smoke (build-fuzz/)
#   tools/dev.sh deps         install what is missing only
#   tools/dev.sh build        configure and build (build/)
#   tools/dev.sh package [--install]  build the .deb and check it (--install: also install, run, remove)
#   tools/dev.sh fuzz [SECS]  build the fuzz targets and run each for SECS seconds (default 60)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TAVIK_BUILD_DIR:-$here/build}"

# Debian 12 packages the build, the tests and the viewer need.
packages=(
  build-essential cmake ninja-build pkg-config git
  libtiff-dev libjpeg-dev libpng-dev libtiff-tools
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-image-formats-plugins
  libgtest-dev libgmock-dev libbenchmark-dev hyperfine
  clang libclang-rt-14-dev
  xvfb xauth xdotool x11-utils imagemagick
  desktop-file-utils appstream file groff-base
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

# The tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer. The
# desktop application is left out: its tests run in the normal build, and Qt's
# widget stack would only add third-party leak reports here.
sanitizer_tests() {
  local dir="$here/build-asan"
  cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVIK_SANITIZE=ON \
    -DTAVIK_BUILD_SHELL=OFF >/dev/null
  cmake --build "$dir"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$dir" --output-on-failure
}

# Each libFuzzer target for a while on the seed files (the test corpus, the fuzz
# seeds and the regression files); any crash, leak, timeout or memory blow-up
# fails the run and leaves the input under build-fuzz/ci-artifacts/.
fuzz_smoke() {
  local seconds="${1:-60}"
  local dir="$here/build-fuzz"
  CC=clang CXX=clang++ cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVIK_FUZZ=ON -DTAVIK_BUILD_SHELL=OFF >/dev/null
  cmake --build "$dir" --target fuzz_codec fuzz_render
  local seeds=()
  for d in tests/data/corpus fuzz/seeds tests/data/regressions; do
    [ -d "$here/$d" ] && seeds+=("$here/$d")
  done
  mkdir -p "$dir/ci-artifacts"
  for target in fuzz_codec fuzz_render; do
    local corpus="$dir/ci-corpus-$target"
    rm -rf "$corpus" && mkdir -p "$corpus"
    echo "Fuzzing $target for ${seconds}s"
    # The time-out is generous for a busy machine: a hang never ends at all.
    "$dir/fuzz/$target" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
      -max_len=409600 -print_final_stats=1 -artifact_prefix="$dir/ci-artifacts/$target-" \
      "$corpus" "${seeds[@]}" 2>"$dir/$target.log" || {
      tail -n 60 "$dir/$target.log"
      echo "$target failed; the input is in $dir/ci-artifacts/" >&2
      return 1
    }
    grep -E "^stat::number_of_executed_units|^Done" "$dir/$target.log" || true
  done
}

case "${1:-}" in
  deps) deps ;;
  build) deps; build ;;
  test)
    deps
    build
    ctest --test-dir "$build" --output-on-failure
    sanitizer_tests
    fuzz_smoke 60
    ;;
  fuzz)
    deps
    fuzz_smoke "${2:-60}"
    ;;
  package)
    deps
    "$here/tools/check-package.sh" "${@:2}"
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
    sed -n '2,8p' "$0"
    exit 2
    ;;
esac
