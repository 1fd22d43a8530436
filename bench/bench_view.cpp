/*
 * Gives the benchmarks their viewer steps and input files. Zoom and idle steps run only while the
 * view is ready, and file lookup goes either to a corpus folder named by an environment variable
 * or to small TIFFs written through the test writer. Generated files are cached by name for the
 * life of the process, and their pixels are computed from position alone: gradients plus hash
 * noise, or a shared ink page.
 */
#include "bench/bench_view.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "bench/corpus/synthetic.h"
#include "core/view_command.h"
#include "core/view_state.h"
#include "tests/support/tiff_writer.h"

namespace tavik::bench {

void ZoomInTo(HeadlessView& view, double limit) {
  // Stops when the view is not ready, once the percent reaches the limit, or when a step leaves
  // the percent unchanged, so the default limit ends at the viewer's highest zoom instead of
  // looping forever.
  while (view.view().Ready() && StateOf(view.viewer()).zoomPercent < limit) {
    const double before = StateOf(view.viewer()).zoomPercent;
    view.view().Run(ViewCommand::ZoomIn);
    if (StateOf(view.viewer()).zoomPercent == before) break;
  }
}

void IdleTime(WatchedView& view) {
  // Skips the wait when the view is not ready, since then no background decode was started.
  if (view.headless.view().Ready()) view.watch.WaitForIdle();
}

std::optional<std::string> CorpusFile(const std::string& name) {
  const char* dir = std::getenv("TAVIK_BENCH_CORPUS");
  // An unset or empty variable means no corpus; callers get nullopt, just as for a missing file.
  if (dir == nullptr || *dir == '\0') return std::nullopt;
  const std::filesystem::path path = std::filesystem::path(dir) / (name + ".tif");
  if (!std::filesystem::exists(path)) return std::nullopt;
  return path.string();
}

namespace {

// Hash noise, so a pixel's value depends on its position only.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y) {
  std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0xC2B2AE3Du;
  return h ^ (h >> 13);
}

std::uint32_t PhotoPixel(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) {
  const std::uint32_t n = Hash(x, y);
  // Each channel is a base plus a position gradient plus four noise bits: red runs from 60 at x =
  // 0 to 209 at the right edge, and blue falls with x and y together from 190 to about 92.
  const std::uint32_t r = (60 + x * 150 / w + (n & 15)) & 0xFF;
  const std::uint32_t g = (50 + y * 150 / h + ((n >> 4) & 15)) & 0xFF;
  const std::uint32_t b = (190 - (x * 50 / w + y * 50 / h) + ((n >> 8) & 15)) & 0xFF;
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

testing::PageSpec PhotoPage(std::uint32_t w, std::uint32_t h, std::uint16_t compression,
                            std::uint32_t tile) {
  testing::PageSpec page;
  page.width = w;
  page.height = h;
  page.kind = testing::PageKind::Rgb8;
  page.compression = compression;
  page.tileSize = tile;
  page.xDpi = page.yDpi = 300.0f;
  page.pixel = [w, h](std::uint32_t x, std::uint32_t y) { return PhotoPixel(x, y, w, h); };
  return page;
}

testing::PageSpec TextA4(std::uint64_t seed) {
  // The ink page is held by shared pointer, so every copy of the pixel lambda keeps it alive after
  // this function returns.
  auto ink = std::make_shared<InkPage>(TextPage(2480, 3508, 300.0f, 300.0f, seed));
  testing::PageSpec page;
  page.width = ink->width;
  page.height = ink->height;
  page.kind = testing::PageKind::Bilevel;
  page.compression = 4;  // CCITT G4
  page.xDpi = page.yDpi = 300.0f;
  page.pixel = [ink](std::uint32_t x, std::uint32_t y) {
    return ink->ink[static_cast<std::size_t>(y) * ink->width + x] ? 0xFF000000u : 0xFFFFFFFFu;
  };
  return page;
}

}  // namespace

std::string GeneratedFile(const std::string& name) {
  static std::map<std::string, std::string> made;
  // Each name is written once per process; later calls return the cached path without writing the
  // file again.
  if (auto it = made.find(name); it != made.end()) return it->second;
  std::vector<testing::PageSpec> pages;
  if (name == "photo-2k") {
    pages.push_back(PhotoPage(2000, 2000, 7 /* JPEG */, 256));
  } else if (name == "text-a4-4p") {
    for (std::uint64_t i = 0; i < 4; ++i) pages.push_back(TextA4(i + 1));
  } else if (name == "photo-4p") {
    for (int i = 0; i < 4; ++i) pages.push_back(PhotoPage(2000, 1500, 5 /* LZW */, 0));
  } else {
    throw std::invalid_argument("no generated bench input named " + name);
  }
  const std::string path = testing::TempPath(name + ".tif");
  if (!testing::WriteTiff(path, pages)) throw std::runtime_error("could not write " + path);
  made.emplace(name, path);
  return path;
}

}  // namespace tavik::bench
