// Fixture files and pixel checks shared by the viewer core tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/raster/framebuffer.h"
#include "tests/support/tiff_writer.h"

namespace tavik::testing {

inline constexpr Argb kRed = 0xFFFF0000u;
inline constexpr Argb kBlue = 0xFF0000FFu;
inline constexpr Argb kGreen = 0xFF00FF00u;
inline constexpr Argb kMarker = 0xFF123456u;  // painted by tests, never by the viewer

// A one-page file of `width` x `height` pixels; the page is bilevel unless a
// colour is wanted, so large geometry fixtures stay small and quick to decode.
inline std::string PageFile(std::uint32_t width, std::uint32_t height, float xDpi = 72.0f,
                            float yDpi = 72.0f) {
  const std::string path = TempPath("page.tif");
  EXPECT_TRUE(WriteTiff(
      path,
      {{.width = width, .height = height, .kind = PageKind::Bilevel, .xDpi = xDpi, .yDpi = yDpi}}));
  return path;
}

// A file with one bilevel page per size.
struct PageSize {
  std::uint32_t width;
  std::uint32_t height;
};
inline std::string PagesFile(const std::vector<PageSize>& sizes) {
  std::vector<PageSpec> pages;
  for (const auto& s : sizes)
    pages.push_back({.width = s.width, .height = s.height, .kind = PageKind::Bilevel});
  const std::string path = TempPath("pages.tif");
  EXPECT_TRUE(WriteTiff(path, pages));
  return path;
}

// A file whose pages are each one solid colour.
inline std::string SolidPagesFile(std::uint32_t width, std::uint32_t height,
                                  const std::vector<Argb>& colours) {
  std::vector<PageSpec> pages;
  for (Argb c : colours)
    pages.push_back({.width = width,
                     .height = height,
                     .kind = PageKind::Rgb8,
                     .pixel = [c](std::uint32_t, std::uint32_t) { return c; }});
  const std::string path = TempPath("solid.tif");
  EXPECT_TRUE(WriteTiff(path, pages));
  return path;
}

// A one-page file of `width` x `height`, blue left of the middle column and red
// from it on: a page whose halves show where and which way it was drawn.
inline std::string HalvesFile(std::uint32_t width, std::uint32_t height) {
  const std::string path = TempPath("halves.tif");
  EXPECT_TRUE(WriteTiff(path, {{.width = width,
                                .height = height,
                                .kind = PageKind::Rgb8,
                                .pixel = [half = width / 2](std::uint32_t x, std::uint32_t) {
                                  return x < half ? kBlue : kRed;
                                }}}));
  return path;
}

// A file that is no image at all.
inline std::string GarbageFile() {
  const std::string path = TempPath("garbage.tif");
  std::ofstream(path, std::ios::binary) << "this is not a TIFF file, only some text";
  return path;
}

// Equal colours within a small tolerance per channel, so checks of solid areas
// hold whatever rounding a scaling filter does.
inline ::testing::AssertionResult ColourNear(Argb actual, Argb expected) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>((actual >> shift) & 0xFFu);
    const int e = static_cast<int>((expected >> shift) & 0xFFu);
    if (std::abs(a - e) > 2)
      return ::testing::AssertionFailure()
             << std::hex << "colour 0x" << actual << ", expected 0x" << expected;
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult PixelIs(const Framebuffer& canvas, std::int32_t x, std::int32_t y,
                                          Argb expected) {
  if (x < 0 || y < 0 || x >= canvas.width() || y >= canvas.height())
    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is outside the canvas";
  auto result = ColourNear(canvas.pixel(x, y), expected);
  if (!result) result << " at (" << x << ", " << y << ")";
  return result;
}

// Names a parameterised case after its row's `name`.
struct RowName {
  template <typename Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

inline void Fill(Framebuffer& canvas, Argb colour) {
  std::fill_n(canvas.data(), canvas.stride() * static_cast<std::size_t>(canvas.height()), colour);
}

// True when every pixel of the canvas is `colour`.
inline bool AllPixels(const Framebuffer& canvas, Argb colour) {
  const std::size_t n = canvas.stride() * static_cast<std::size_t>(canvas.height());
  return std::all_of(canvas.data(), canvas.data() + n, [colour](Argb p) { return p == colour; });
}

}  // namespace tavik::testing
