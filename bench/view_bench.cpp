// In-process figures of the viewer, page already decoded unless said otherwise:
//   Redraw490/FILE      a scroll step (one arrow click) at the highest zoom (~490%)
//   ZoomStep490/FILE    a zoom step out and back in at the highest zoom, per step
//   ScrollRedraw/FILE   a scroll step at about 100% in an 800x600 client
//   Paint/FILE          a plain redraw (the window's paint) of the fitted page
//   PageFlip/FILE       Next after the previous page was shown and idle time passed
//   Zoom100First/FILE   from a fresh open (fitted first paint), the zoom step
//                       that first reaches 100%, earlier steps untimed: the
//                       full-resolution blocks under the view decoded on demand
//   BandFloor/FILE      raw libtiff: opening the file and decoding the strips
//                       or tiles under an 800x600 view in the page's middle
// FILE names a generated input or, when TAVIK_BENCH_CORPUS is set, a corpus file.
// bench/run.sh reads these names back to form the ratios of its table.
#include <benchmark/benchmark.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_view.h"
#include "core/view_command.h"
#include "core/view_state.h"

namespace tavik::bench {
namespace {

constexpr std::int32_t kClientWidth = 800;
constexpr std::int32_t kClientHeight = 600;

// One open view at a time, kept across the calls Google Benchmark makes to one
// benchmark (decoding a large page once is enough), dropped when the next
// benchmark needs another.
WatchedView& SharedView(const std::string& key, const std::string& path,
                        const std::function<void(HeadlessView&)>& prepare) {
  static std::string current;
  static std::unique_ptr<WatchedView> view;
  if (!view || current != key) {
    view.reset();
    view = std::make_unique<WatchedView>(kClientWidth, kClientHeight);
    view->headless.Open(path);
    if (prepare) prepare(view->headless);
    current = key;
  }
  return *view;
}

// Alternating arrow clicks down and up, so the page stays in range and every
// step moves it.
void ScrollSteps(benchmark::State& state, HeadlessView& v) {
  std::uint32_t code = SB_LINEDOWN;
  for (auto _ : state) {
    v.view().Run(ViewCommand::ScrollVert, CommandArgument::Scroll(code, 0));
    code = code == SB_LINEDOWN ? SB_LINEUP : SB_LINEDOWN;
  }
  state.counters["zoom%"] = StateOf(v.viewer()).zoomPercent;
}

void Redraw490(benchmark::State& state, const std::string& path) {
  HeadlessView& v = SharedView("max:" + path, path, [](HeadlessView& b) { ZoomInTo(b); }).headless;
  if (!v.view().Ready()) return state.SkipWithError("file did not open");
  ScrollSteps(state, v);
}

void ZoomStep490(benchmark::State& state, const std::string& path) {
  HeadlessView& v = SharedView("max:" + path, path, [](HeadlessView& b) { ZoomInTo(b); }).headless;
  if (!v.view().Ready()) return state.SkipWithError("file did not open");
  bool out = true;
  for (auto _ : state) {
    if (out) {
      v.view().Run(ViewCommand::ZoomOut);
    } else {
      v.view().Run(ViewCommand::ZoomIn);
    }
    out = !out;
  }
  state.counters["zoom%"] = StateOf(v.viewer()).zoomPercent;
}

void ScrollRedraw(benchmark::State& state, const std::string& path) {
  HeadlessView& v =
      SharedView("100:" + path, path, [](HeadlessView& b) { ZoomInTo(b, 100.0); }).headless;
  if (!v.view().Ready()) return state.SkipWithError("file did not open");
  ScrollSteps(state, v);
}

void Paint(benchmark::State& state, const std::string& path) {
  HeadlessView& v = SharedView("fit:" + path, path, nullptr).headless;
  if (!v.view().Ready()) return state.SkipWithError("file did not open");
  for (auto _ : state) v.view().Paint();
}

// A quarter turn of the fitted page: the page fitted again turned and drawn,
// from the page as decoded (no decode); against Paint, its redraw in place.
void Turn(benchmark::State& state, const std::string& path) {
  HeadlessView& v = SharedView("fit:" + path, path, nullptr).headless;
  if (!v.view().Ready()) return state.SkipWithError("file did not open");
  for (auto _ : state) v.view().Run(ViewCommand::TurnClockwise);
}

void PageFlip(benchmark::State& state, const std::string& path) {
  WatchedView& watched = SharedView("fit:" + path, path, nullptr);
  HeadlessView& v = watched.headless;
  if (!v.view().Ready()) return state.SkipWithError("file did not open");
  if (StateOf(v.viewer()).pageCount < 2) return state.SkipWithError("single page");
  for (auto _ : state) {
    state.PauseTiming();
    if (StateOf(v.viewer()).page + 1 >= StateOf(v.viewer()).pageCount)
      v.view().Run(ViewCommand::PageFirst);
    IdleTime(watched);
    state.ResumeTiming();
    v.view().Run(ViewCommand::PageNext);
  }
}

// The zoom steps from the fitted page to the first at 100% or more.
int StepsTo100(const std::string& path) {
  WatchedView probe(kClientWidth, kClientHeight);
  probe.headless.Open(path);
  int steps = 0;
  while (probe.headless.view().Ready() && StateOf(probe.headless.viewer()).zoomPercent < 100.0) {
    const double before = StateOf(probe.headless.viewer()).zoomPercent;
    probe.headless.view().Run(ViewCommand::ZoomIn);
    if (StateOf(probe.headless.viewer()).zoomPercent == before) break;
    ++steps;
  }
  return steps;
}

void Zoom100First(benchmark::State& state, const std::string& path) {
  const int steps = StepsTo100(path);
  if (steps == 0) return state.SkipWithError("already at 100% when fitted");
  for (auto _ : state) {
    state.PauseTiming();
    auto view = std::make_unique<WatchedView>(kClientWidth, kClientHeight);
    view->headless.Open(path);
    for (int i = 1; i < steps; ++i) view->headless.view().Run(ViewCommand::ZoomIn);
    state.ResumeTiming();
    view->headless.view().Run(ViewCommand::ZoomIn);
    state.PauseTiming();
    state.counters["zoom%"] = StateOf(view->headless.viewer()).zoomPercent;
    view.reset();
    state.ResumeTiming();
  }
}

void BandFloor(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (tif == nullptr) return state.SkipWithError("file did not open");
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    std::uint16_t compression = 0, photometric = 0;
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    if (compression == COMPRESSION_JPEG && photometric == PHOTOMETRIC_YCBCR) {
      TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    }
    const std::uint32_t top = height > kClientHeight ? (height - kClientHeight) / 2 : 0;
    const std::uint32_t bottom = std::min<std::uint32_t>(height, top + kClientHeight);
    const std::uint32_t left = width > kClientWidth ? (width - kClientWidth) / 2 : 0;
    const std::uint32_t right = std::min<std::uint32_t>(width, left + kClientWidth);
    const bool tiled = TIFFIsTiled(tif) != 0;
    std::vector<std::uint8_t> buffer(
        static_cast<std::size_t>(tiled ? TIFFTileSize64(tif) : TIFFStripSize64(tif)));
    std::uint32_t blockWidth = width, blockHeight = height;
    if (tiled) {
      TIFFGetField(tif, TIFFTAG_TILEWIDTH, &blockWidth);
      TIFFGetField(tif, TIFFTAG_TILELENGTH, &blockHeight);
    } else {
      TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &blockHeight);
      blockHeight = std::clamp<std::uint32_t>(blockHeight, 1, height);
    }
    const auto size = static_cast<tmsize_t>(buffer.size());
    for (std::uint32_t y = top - top % blockHeight; y < bottom; y += blockHeight) {
      if (!tiled) {
        TIFFReadEncodedStrip(tif, TIFFComputeStrip(tif, y, 0), buffer.data(), size);
        continue;
      }
      for (std::uint32_t x = left - left % blockWidth; x < right; x += blockWidth) {
        TIFFReadEncodedTile(tif, TIFFComputeTile(tif, x, y, 0, 0), buffer.data(), size);
      }
    }
    benchmark::DoNotOptimize(buffer.data());
    TIFFClose(tif);
  }
}

using Body = void (*)(benchmark::State&, const std::string&);

// Each page flip waits out the codec's settle time first, so a flip costs half
// a second of waiting however quick it is: a fixed count keeps a run short.
constexpr benchmark::IterationCount kPageFlips = 12;
constexpr benchmark::IterationCount kZoomOpens = 4;

void Add(const std::string& name, Body body, const std::string& file, const std::string& path) {
  auto* bench = benchmark::RegisterBenchmark((name + "/" + file).c_str(),
                                             [body, path](benchmark::State& s) { body(s, path); });
  bench->Unit(benchmark::kMillisecond)->UseRealTime();
  if (body == PageFlip) bench->Iterations(kPageFlips);
  // Each zoom figure opens and fits the page afresh, untimed.
  if (body == Zoom100First) bench->Iterations(kZoomOpens);
}

void RegisterAll() {
  // Generated inputs: always there.
  const std::string photo2k = GeneratedFile("photo-2k");
  const std::string textA4 = GeneratedFile("text-a4-4p");
  const std::string photo4p = GeneratedFile("photo-4p");
  Add("Redraw490", Redraw490, "photo-2k", photo2k);
  Add("ZoomStep490", ZoomStep490, "photo-2k", photo2k);
  Add("ScrollRedraw", ScrollRedraw, "text-a4-4p", textA4);
  Add("ScrollRedraw", ScrollRedraw, "photo-4p", photo4p);
  for (const auto& [file, path] : {std::pair{"text-a4-4p", textA4}, {"photo-4p", photo4p}}) {
    Add("Paint", Paint, file, path);
    Add("Turn", Turn, file, path);
    Add("PageFlip", PageFlip, file, path);
  }

  // Corpus files, when the corpus folder is given.
  if (auto big = CorpusFile("tiled-jpeg-20k")) {
    Add("Redraw490", Redraw490, "tiled-jpeg-20k", *big);
    Add("ZoomStep490", ZoomStep490, "tiled-jpeg-20k", *big);
    Add("ScrollRedraw", ScrollRedraw, "tiled-jpeg-20k", *big);
  }
  for (const char* name : {"g4-a4", "rgb-lzw", "rgb-jpeg", "rgb-lzw-20k", "a0-g4"}) {
    if (auto path = CorpusFile(name)) Add("ScrollRedraw", ScrollRedraw, name, *path);
  }
  for (const char* name : {"rgb-lzw", "rgb-jpeg", "rgb-lzw-20k"}) {
    if (auto path = CorpusFile(name)) {
      Add("Zoom100First", Zoom100First, name, *path);
      Add("BandFloor", BandFloor, name, *path);
    }
  }
  for (const char* name :
       {"g4-a4", "g3-fax", "rgb-lzw", "rgb-jpeg", "gray16-deflate", "lzw-1000"}) {
    if (auto path = CorpusFile(name)) {
      Add("Paint", Paint, name, *path);
      Add("PageFlip", PageFlip, name, *path);
    }
  }
}

// Generated inputs go to a private folder that is removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavik-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
      ::setenv("TEST_TMPDIR", path_.c_str(), 1);
    }
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

 private:
  std::string path_;
};

}  // namespace
}  // namespace tavik::bench

int main(int argc, char** argv) {
  tavik::bench::ScratchFolder scratch;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tavik::bench::RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
