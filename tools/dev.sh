#!/usr/bin/env bash
# One entry point for setting up, building, testing and running TavikView.
#   tools/dev.sh run [FILE]     install what is missing, build, open the viewer on FILE (default: the bundled sample)
#   tools/dev.sh test           install what is missing, check the C++ style, build with warnings as errors,
#                               start CUPS with the printing test's PDF queue, run the whole test suite,
#                               then the tests under ASan+UBSan with the desktop application (build-asan/),
#                               the threaded tests under TSan (build-tsan/) and a 30 s fuzz smoke
#                               (build-fuzz/)
#   tools/dev.sh deps           install what is missing only
#   tools/dev.sh build          configure and build (build/), warnings as errors (TAVIK_WERROR=OFF to relax)
#   tools/dev.sh format-check   fail when a C++ file differs from what clang-format writes
#   tools/dev.sh format         rewrite the C++ files as clang-format writes them
#   tools/dev.sh package [--install]  build the .deb and check it (--install: also install, run, remove)
#   tools/dev.sh fuzz [SECS]    build the fuzz targets and run each for SECS seconds (default 60)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TAVIK_BUILD_DIR:-$here/build}"

# Debian 12 packages the build, the tests and the viewer need.
packages=(
  build-essential cmake ninja-build pkg-config git
  libtiff-dev libjpeg-dev libpng-dev libtiff-tools libhpdf-dev poppler-utils
  liblcms2-dev liblcms2-utils libxcb1-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-image-formats-plugins
  libgtest-dev libgmock-dev libbenchmark-dev hyperfine
  clang libclang-rt-14-dev clang-format
  xvfb xauth xdotool x11-utils imagemagick openbox xclip
  qt6-wayland sway grim wtype
  desktop-file-utils appstream file groff-base
  libcups2-dev cups printer-driver-cups-pdf cups-ipp-utils poppler-utils
)

# Installs the packages named, or all of the above.
deps() {
  local want=("$@") missing=()
  [ $# -gt 0 ] || want=("${packages[@]}")
  for p in "${want[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The C++ sources of the tree; the data folders are left out (the tree holds no
# third-party sources).
cpp_files() {
  git -C "$here" ls-files -z -- '*.cpp' '*.h' '*.c' \
    ':(exclude)tests/data/' ':(exclude)fuzz/seeds/' ':(exclude)res/samples/'
}

# Debian 12's clang-format 14 decides the style (.clang-format); other versions
# may lay out the same file differently.
clang_format() {
  command -v clang-format-14 >/dev/null 2>&1 && echo clang-format-14 || echo clang-format
}

format_check() {
  local cf
  cf="$(clang_format)"
  echo "Style check ($("$cf" --version))"
  (cd "$here" && cpp_files | xargs -0 -r "$cf" --dry-run --Werror) || {
    echo "These files are not formatted; tools/dev.sh format rewrites them." >&2
    return 1
  }
}

format() {
  (cd "$here" && cpp_files | xargs -0 -r "$(clang_format)" -i)
}

# Warnings fail the build; TAVIK_WERROR=OFF in the environment relaxes that for
# work in progress.
build() {
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVIK_WERROR="${TAVIK_WERROR:-ON}" >/dev/null
  cmake --build "$build"
}

# The whole suite again, desktop application included, built with
# AddressSanitizer and UndefinedBehaviorSanitizer. Leaks that Qt and the system
# libraries under it keep for the life of the process are suppressed by
# tests/lsan.supp, which names only third-party frames.
sanitizer_tests() {
  local dir="$here/build-asan"
  # The shell is named, not left to the default: an older build-asan/ may have it
  # cached off.
  cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVIK_SANITIZE=ON \
    -DTAVIK_BUILD_SHELL=ON >/dev/null
  cmake --build "$dir"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$here/tests/lsan.supp" \
    ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
}

# The tests that drive the codec's background decoder (directly, and through the
# viewer core), pages drawn from their tiles or strips, and the thumbnails
# pane's worker, built with ThreadSanitizer; the first report of a race fails
# the run. Only these test programs are built: the shell is configured for the
# worker's library and its test, which link Qt's image classes but no widgets.
tsan_tests() {
  local dir="$here/build-tsan"
  local tests=(codec/codec_tests core/core_tests platform/platform_block_page_tests
    shell/shell_thumbnail_maker_tests)
  cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIK_TSAN=ON \
    -DTAVIK_BUILD_SHELL=ON >/dev/null
  cmake --build "$dir" --target "${tests[@]#*/}"
  for t in "${tests[@]}"; do
    echo "ThreadSanitizer: ${t#*/}"
    TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" "$dir/tests/$t" --gtest_brief=1
  done
}

# Each libFuzzer target for a while on the seed files (the test corpus and the
# fuzz seeds); any crash, leak, timeout or memory blow-up fails the run and
# leaves the input under build-fuzz/ci-artifacts/.
fuzz_smoke() {
  local seconds="${1:-60}"
  local dir="$here/build-fuzz"
  CC=clang CXX=clang++ cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVIK_FUZZ=ON -DTAVIK_BUILD_SHELL=OFF >/dev/null
  cmake --build "$dir" --target fuzz_codec fuzz_render
  local seeds=("$here/tests/data/corpus" "$here/fuzz/seeds")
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

# The CUPS scheduler and the cups-pdf queue the printing test prints on
# (tools/print-queue.sh); where CUPS cannot be started the test reports itself
# skipped, so that is no failure here.
print_queue() {
  local status=0
  "$here/tools/print-queue.sh" || status=$?
  [ "$status" -eq 0 ] || [ "$status" -eq 77 ]
}

# One step of the test command, with the time it took and the processor time it
# used (on a shared machine the second says more).
step() {
  local name="$1"
  shift
  echo "== $name"
  local TIMEFORMAT="== $name: %0R s (processor: %0U s user, %0S s system)"
  time "$@"
}

case "${1:-}" in
  deps) deps ;;
  build) deps; build ;;
  format-check)
    deps git clang-format
    format_check
    ;;
  format)
    deps git clang-format
    format
    ;;
  test)
    deps
    step "style check" format_check
    step "build" build
    step "print queue" print_queue
    step "tests" ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
    step "tests under ASan+UBSan" sanitizer_tests
    step "threaded tests under TSan" tsan_tests
    step "fuzz smoke" fuzz_smoke 30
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
    sed -n '2,14p' "$0"
    exit 2
    ;;
esac
