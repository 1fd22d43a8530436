// In-process figures of the viewer, page already decoded unless said otherwise:
//   Redraw490/FILE      a scroll step (one arrow click) at the highest zoom (~490%)
//   ZoomStep490/FILE    a zoom step out and back in at the highest zoom, per step
//   ScrollRedraw/FILE   a scroll step at about 100% in an 800x600 client
//   Paint/FILE          a plain redraw (the window's paint) of the fitted page
//   PageFlip/FILE       Next after the previous page was shown and idle time passed
// FILE names a generated input or, when TAVIK_BENCH_CORPUS is set, a corpus file.
// bench/run.sh reads these names back to form the ratios of its table.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_view.h"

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
    v.view().VScroll(code, 0);
    code = code == SB_LINEDOWN ? SB_LINEUP : SB_LINEDOWN;
  }
  state.counters["zoom%"] = v.viewer().m_dZoomPercent;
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
      v.view().ZoomOut();
    } else {
      v.view().ZoomIn();
    }
    out = !out;
  }
  state.counters["zoom%"] = v.viewer().m_dZoomPercent;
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

void PageFlip(benchmark::State& state, const std::string& path) {
  WatchedView& watched = SharedView("fit:" + path, path, nullptr);
  HeadlessView& v = watched.headless;
  if (!v.view().Ready()) return state.SkipWithError("file did not open");
  if (v.viewer().m_nFrameCount < 2) return state.SkipWithError("single page");
  for (auto _ : state) {
    state.PauseTiming();
    if (v.viewer().m_nCurrentFrame + 1 >= v.viewer().m_nFrameCount) v.view().PageFirst();
    IdleTime(watched);
    state.ResumeTiming();
    v.view().PageNext();
  }
}

using Body = void (*)(benchmark::State&, const std::string&);

// Each page flip waits out the codec's settle time first, so a flip costs half
// a second of waiting however quick it is: a fixed count keeps a run short.
constexpr benchmark::IterationCount kPageFlips = 12;

void Add(const std::string& name, Body body, const std::string& file, const std::string& path) {
  auto* bench = benchmark::RegisterBenchmark((name + "/" + file).c_str(),
                                             [body, path](benchmark::State& s) { body(s, path); });
  bench->Unit(benchmark::kMillisecond)->UseRealTime();
  if (body == PageFlip) bench->Iterations(kPageFlips);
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
    Add("PageFlip", PageFlip, file, path);
  }

  // Corpus files, when the corpus folder is given.
  if (auto big = CorpusFile("tiled-jpeg-20k")) {
    Add("Redraw490", Redraw490, "tiled-jpeg-20k", *big);
    Add("ZoomStep490", ZoomStep490, "tiled-jpeg-20k", *big);
    Add("ScrollRedraw", ScrollRedraw, "tiled-jpeg-20k", *big);
  }
  for (const char* name : {"g4-a4", "rgb-lzw"}) {
    if (auto path = CorpusFile(name)) Add("ScrollRedraw", ScrollRedraw, name, *path);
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
