// A viewer on a simulated window, driven the way the desktop view drives it,
// for the in-process benchmarks; and where their input files come from.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/view_driver.h"
#include "platform/sim_window.h"

namespace tavik::bench {

class BenchView final : public WindowMessages {
 public:
  // Opens `path` on a window whose client area is `width` x `height` with no bar
  // shown, fitted as at start-up (the first page is decoded and drawn).
  BenchView(const std::string& path, std::int32_t width, std::int32_t height);

  ViewDriver& view() { return view_; }
  const mvImage& viewer() const { return *view_.viewer(); }
  bool ready() const { return view_.Ready(); }

  // Zooms in step by step until the percent no longer rises (just under 500%)
  // or, with `limit`, until it reaches at least `limit`.
  void ZoomInTo(double limit = 1e9);

  // WindowMessages: the window's notifications reach the view as in the desktop view.
  void OnSize(std::int32_t, std::int32_t) override { view_.Size(); }
  void OnPaint() override { view_.Paint(); }
  void OnHScroll(std::uint32_t code, std::int32_t pos) override { view_.HScroll(code, pos); }
  void OnVScroll(std::uint32_t code, std::int32_t pos) override { view_.VScroll(code, pos); }

 private:
  SimWindow window_;
  ViewDriver view_;
};

// The time a user leaves between looking at a page and asking for the next one:
// waits until the codec's background decode of the neighbouring pages has
// finished, so the flip benchmarks measure a flip after idle time, as a reader
// experiences it.
void IdleTime(BenchView& view);

// A file of the generated corpus (bench/make_corpus.sh) from the folder named by
// TAVIK_BENCH_CORPUS, e.g. "g4-a4" for g4-a4.tif; nullopt when not there.
std::optional<std::string> CorpusFile(const std::string& name);

// Small inputs written in-process with the test fixture writer, once per run:
//   "photo-2k"    one 2000x2000 photo-like RGB page, JPEG in 256x256 tiles
//   "text-a4-4p"  four A4 300-dpi bilevel text pages, G4
//   "photo-4p"    four 2000x1500 photo-like RGB pages, LZW
std::string GeneratedFile(const std::string& name);

}  // namespace tavik::bench
