// In-process figures of the scaler alone, on decoded pages made in memory, in an
// 800x600 client (no codec, no window machinery):
//   Fit/PAGE          the whole page fitted into the client, proportions kept (a
//                     redraw; first_ms is the first draw, which may build a level)
//   Scroll107/PAGE    a scroll step at 107% (one arrow step of 16 rows, down and up)
//   Zoom490/PAGE      a scroll step at 490%, the view centred on the page
// PAGE names the form and size of the page, e.g. bilevel-13000x18700.
// Each page is made once and kept while its benchmarks run; the next page
// replaces it, so only one large page is in memory at a time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "bench/draw_subject.h"
#include "platform/raster/decoded_page.h"
#include "platform/raster/framebuffer.h"

namespace tavik::bench {
namespace {

constexpr std::int32_t kClientWidth = 800;
constexpr std::int32_t kClientHeight = 600;
constexpr std::int32_t kScrollStep = 16;

struct PageKind {
  PixelFormat format;
  std::uint32_t width;
  std::uint32_t height;
};

std::string FormatName(PixelFormat format) {
  switch (format) {
    case PixelFormat::Bilevel:
      return "bilevel";
    case PixelFormat::Gray8:
      return "gray8";
    case PixelFormat::Rgb32:
      return "rgb32";
    case PixelFormat::Argb32:
      return "argb32";
  }
  return "?";
}

std::string Name(const PageKind& kind) {
  return FormatName(kind.format) + "-" + std::to_string(kind.width) + "x" +
         std::to_string(kind.height);
}

// Reproducible content with detail at every scale: text-like strokes for the
// bilevel form, gradients with noise for the others.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y) {
  std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0xC2B2AE3Du;
  return h ^ (h >> 13);
}

DecodedPage MakePage(const PageKind& kind) {
  DecodedPage page;
  page.format = kind.format;
  page.width = kind.width;
  page.height = kind.height;
  switch (kind.format) {
    case PixelFormat::Bilevel:
      page.stride = (std::size_t{kind.width} + 7) / 8;
      break;
    case PixelFormat::Gray8:
      page.stride = kind.width;
      break;
    default:
      page.stride = std::size_t{kind.width} * 4;
      break;
  }
  page.bytes.resize(page.stride * kind.height);
  for (std::uint32_t y = 0; y < kind.height; ++y) {
    std::uint8_t* row = page.row(y);
    if (kind.format == PixelFormat::Bilevel) {
      // Lines of "glyphs": every 50 rows a band of 30 rows with random ink.
      const bool band = y % 50 < 30;
      for (std::size_t b = 0; b < page.stride; ++b) {
        const std::uint32_t h = Hash(static_cast<std::uint32_t>(b), y / 3);
        row[b] = band ? static_cast<std::uint8_t>(h | (h >> 8)) : std::uint8_t{0xFF};
      }
    } else if (kind.format == PixelFormat::Gray8) {
      for (std::uint32_t x = 0; x < kind.width; ++x) {
        row[x] = static_cast<std::uint8_t>((x / 16 + y / 16 + (Hash(x, y) & 15)) & 0xFF);
      }
    } else {
      for (std::uint32_t x = 0; x < kind.width; ++x) {
        const std::uint32_t n = Hash(x, y) & 15;
        const std::uint32_t word = 0xFF000000u | (((x / 8 + n) & 0xFF) << 16) |
                                   (((y / 8 + n) & 0xFF) << 8) | ((x / 16 + y / 16) & 0xFF);
        std::memcpy(row + std::size_t{x} * 4, &word, 4);
      }
    }
  }
  return page;
}

// One page alive at a time.
DrawSubject& SharedPage(const PageKind& kind) {
  static std::string current;
  static std::unique_ptr<DrawSubject> subject;
  const std::string name = Name(kind);
  if (!subject || current != name) {
    subject.reset();
    subject = std::make_unique<DrawSubject>(MakePage(kind));
    current = name;
  }
  return *subject;
}

void Fit(benchmark::State& state, PageKind kind) {
  DrawSubject& subject = SharedPage(kind);
  Framebuffer target(kClientWidth, kClientHeight);
  // Fitted as the viewer fits: the longer side relative to the client decides.
  const double scale =
      std::min(double{kClientWidth} / kind.width, double{kClientHeight} / kind.height);
  const auto w = static_cast<std::int32_t>(kind.width * scale);
  const auto h = static_cast<std::int32_t>(kind.height * scale);
  // The first fit of a page may build a reduced copy; its cost is reported
  // apart (Google Benchmark runs this body more than once), the loop times redraws.
  if (subject.firstFitMs < 0) {
    const auto start = std::chrono::steady_clock::now();
    subject.Draw(target, (kClientWidth - w) / 2, (kClientHeight - h) / 2, w, h);
    subject.firstFitMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["first_ms"] = subject.firstFitMs;
  for (auto _ : state) {
    subject.Draw(target, (kClientWidth - w) / 2, (kClientHeight - h) / 2, w, h);
    benchmark::DoNotOptimize(target.data());
  }
}

// Alternating scroll steps at a fixed scale, the view near the page's centre.
void ScrollAt(benchmark::State& state, PageKind kind, double percent) {
  DrawSubject& subject = SharedPage(kind);
  Framebuffer target(kClientWidth, kClientHeight);
  const auto w = static_cast<std::int32_t>(kind.width * percent / 100.0);
  const auto h = static_cast<std::int32_t>(kind.height * percent / 100.0);
  const std::int32_t left = -(w - kClientWidth) / 2;
  const std::int32_t top = -(h - kClientHeight) / 2;
  std::int32_t step = kScrollStep;
  for (auto _ : state) {
    subject.Draw(target, left, top + step, w, h);
    step = -step;
    benchmark::DoNotOptimize(target.data());
  }
}

void Add(const std::string& name, void (*body)(benchmark::State&, PageKind), PageKind kind) {
  benchmark::RegisterBenchmark((name + "/" + Name(kind)).c_str(), [body,
                                                                   kind](benchmark::State& s) {
    body(s, kind);
  })->Unit(benchmark::kMillisecond);
}

void RegisterAll() {
  const PageKind pages[] = {
      {PixelFormat::Bilevel, 2480, 3508},   {PixelFormat::Bilevel, 13000, 18700},
      {PixelFormat::Gray8, 2480, 3508},     {PixelFormat::Gray8, 13000, 18700},
      {PixelFormat::Rgb32, 4000, 3000},     {PixelFormat::Bilevel, 2000, 2000},
      {PixelFormat::Bilevel, 20000, 20000}, {PixelFormat::Rgb32, 2000, 2000},
      {PixelFormat::Rgb32, 8000, 8000},
  };
  for (const PageKind& kind : pages) {
    const bool large = kind.width >= 8000;
    const bool fitCase = kind.width != 2000 || kind.format == PixelFormat::Rgb32;
    if (fitCase) Add("Fit", Fit, kind);
    if (kind.width != 2000 && kind.width != 20000 && kind.width != 8000) {
      Add(
          "Scroll107", [](benchmark::State& s, PageKind k) { ScrollAt(s, k, 107.0); }, kind);
    }
    if (kind.width == 2000 || kind.width == 20000 || kind.width == 8000 || !large) {
      Add(
          "Zoom490", [](benchmark::State& s, PageKind k) { ScrollAt(s, k, 490.0); }, kind);
    }
  }
}

}  // namespace
}  // namespace tavik::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tavik::bench::RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
