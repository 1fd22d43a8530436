// Helpers of the in-process benchmarks, which drive the headless viewer: zoom
// and idle steps, and where their input files come from.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/decode_watch.h"
#include "tools/headless/headless_view.h"

namespace tavik::bench {

// The viewer on the simulated window, opening TIFF files as the desktop viewer
// does (with its settle time), and a watch on the codec's background decoder.
struct WatchedView {
  WatchedView(std::int32_t width, std::int32_t height) : headless(watch.Opener(), width, height) {}
  testing::DecodeWatch watch;  // first: outlives the view's codec
  HeadlessView headless;
};

// Zooms in step by step until the percent no longer rises (just under 500%)
// or, with `limit`, until it reaches at least `limit`.
void ZoomInTo(HeadlessView& view, double limit = 1e9);

// The time a user leaves between looking at a page and asking for the next one:
// waits until the codec's background decode of the neighbouring pages has
// finished (the settle time, then the decodes), so the flip benchmarks measure
// a flip after idle time, as a reader experiences it.
void IdleTime(WatchedView& view);

// A file of the generated corpus (bench/make_corpus.sh) from the folder named by
// TAVIK_BENCH_CORPUS, e.g. "g4-a4" for g4-a4.tif; nullopt when not there.
std::optional<std::string> CorpusFile(const std::string& name);

// Small inputs written in-process with the test fixture writer, once per run:
//   "photo-2k"    one 2000x2000 photo-like RGB page, JPEG in 256x256 tiles
//   "text-a4-4p"  four A4 300-dpi bilevel text pages, G4
//   "photo-4p"    four 2000x1500 photo-like RGB pages, LZW
std::string GeneratedFile(const std::string& name);

}  // namespace tavik::bench
