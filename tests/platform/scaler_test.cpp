#include "platform/raster/scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/raster/axis_weights.h"
#include "platform/raster/page_pyramid.h"
#include "platform/raster/premultiplied.h"
#include "tests/platform/page_builders.h"

namespace tavik {
namespace {

using testing::BilevelPage;
using testing::GrayPage;
using testing::Grey;
using testing::WordPage;

constexpr Argb kSentinel = 0xFF123456u;  // what the target held before the draw

struct Rect {
  std::int32_t x, y, width, height;
};

Framebuffer Draw(const DecodedPage& page, std::int32_t targetWidth, std::int32_t targetHeight,
                 Rect rect, Argb fill = kSentinel) {
  Framebuffer target(targetWidth, targetHeight, fill);
  DrawPageScaled(page, target, rect.x, rect.y, rect.width, rect.height);
  return target;
}

std::vector<std::uint32_t> GreyRow(const Framebuffer& fb, std::int32_t y) {
  std::vector<std::uint32_t> levels;
  for (std::int32_t x = 0; x < fb.width(); ++x) {
    const Argb p = fb.pixel(x, y);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_TRUE(((p >> 16) & 0xFF) == (p & 0xFF) && ((p >> 8) & 0xFF) == (p & 0xFF))
        << std::hex << p;
    levels.push_back(p & 0xFF);
  }
  return levels;
}

bool AllPixelsAre(const Framebuffer& fb, Argb value) {
  for (std::int32_t y = 0; y < fb.height(); ++y) {
    for (std::int32_t x = 0; x < fb.width(); ++x) {
      if (fb.pixel(x, y) != value) return false;
    }
  }
  return true;
}

// A reproducible noisy image, so that a wrong source index shows.
std::uint32_t Noise(std::uint32_t x, std::uint32_t y, std::uint32_t salt = 0) {
  std::uint32_t h = x * 0x9E3779B1u ^ (y + salt) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  return h ^ (h >> 12);
}

// Every format drawn at exactly its own size reproduces its pixels.
TEST(DrawPageScaled, OneToOneCopiesEachFormatExactly) {
  constexpr std::uint32_t kW = 13, kH = 7;
  struct Case {
    const char* name;
    DecodedPage page;
    std::function<Argb(std::uint32_t, std::uint32_t)> expected;
  };
  const std::vector<Case> cases = {
      {"bilevel", BilevelPage(kW, kH, [](auto x, auto y) { return Noise(x, y) & 1; }),
       [](auto x, auto y) { return Grey(Noise(x, y) & 1 ? 255 : 0); }},
      {"gray8", GrayPage(kW, kH, [](auto x, auto y) { return std::uint8_t(Noise(x, y)); }),
       [](auto x, auto y) { return Grey(Noise(x, y) & 0xFF); }},
      {"rgb32",
       WordPage(PixelFormat::Rgb32, kW, kH,
                [](auto x, auto y) { return Noise(x, y) | 0xFF000000u; }),
       [](auto x, auto y) { return Noise(x, y) | 0xFF000000u; }},
      {"argb32 opaque",
       WordPage(PixelFormat::Argb32, kW, kH,
                [](auto x, auto y) { return Noise(x, y) | 0xFF000000u; }),
       [](auto x, auto y) { return Noise(x, y) | 0xFF000000u; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Alone in a target of its size, and at an offset inside a larger one.
    for (const Rect at : {Rect{0, 0, kW, kH}, Rect{5, 3, kW, kH}, Rect{-4, -2, kW, kH}}) {
      const Framebuffer fb = Draw(c.page, 30, 20, at);
      for (std::int32_t ty = 0; ty < fb.height(); ++ty) {
        for (std::int32_t tx = 0; tx < fb.width(); ++tx) {
          const std::int64_t px = tx - at.x;
          const std::int64_t py = ty - at.y;
          const bool inside = px >= 0 && py >= 0 && px < kW && py < kH;
          const Argb want =
              inside ? c.expected(static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(py))
                     : kSentinel;
          ASSERT_EQ(fb.pixel(tx, ty), want) << "at " << tx << "," << ty;
        }
      }
    }
  }
}

// Shrinking averages the exact source area each target pixel covers, so thin
// black strokes become grey rather than vanishing or staying black.
TEST(DrawPageScaled, ShrinkingAveragesTheCoveredArea) {
  struct Case {
    const char* name;
    DecodedPage page;
    Rect rect;
    std::vector<std::uint32_t> firstRow;
  };
  const std::vector<Case> cases = {
      {"quarter white",
       BilevelPage(8, 1, [](auto x, auto) { return x == 0 || x >= 4; }),
       {0, 0, 2, 1},
       {64, 255}},
      {"one-pixel lines every 4",
       BilevelPage(16, 16, [](auto x, auto) { return x % 4 != 0; }),
       {0, 0, 4, 4},
       {191, 191, 191, 191}},
      {"checkerboard",
       BilevelPage(16, 16, [](auto x, auto y) { return (x + y) % 2 == 0; }),
       {0, 0, 8, 8},
       {128, 128, 128, 128, 128, 128, 128, 128}},
      {"non-integer ratio",
       GrayPage(3, 1, [](auto x, auto) { return x == 1 ? 255 : 0; }),
       {0, 0, 2, 1},
       {85, 85}},
      {"ramp to one pixel",
       GrayPage(4, 4, [](auto x, auto y) { return std::uint8_t(16 * (x + 4 * y)); }),
       {0, 0, 1, 1},
       {120}},
      {"rows of 3 into 2 per channel",
       WordPage(PixelFormat::Rgb32, 3, 1,
                [](auto x, auto) { return x == 1 ? 0xFFFFFFFFu : 0xFF000000u; }),
       {0, 0, 2, 1},
       {85, 85}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Framebuffer fb = Draw(c.page, c.rect.width, c.rect.height, c.rect);
    EXPECT_EQ(GreyRow(fb, 0), c.firstRow);
  }
}

// Enlarging interpolates between pixel centres and holds the edge pixels.
TEST(DrawPageScaled, EnlargingInterpolatesBetweenPixelCentres) {
  const std::vector<std::uint32_t> ramp = {0, 64, 191, 255};
  const DecodedPage pages[] = {
      BilevelPage(2, 1, [](auto x, auto) { return x == 1; }),
      GrayPage(2, 1, [](auto x, auto) { return x == 1 ? 255 : 0; }),
      WordPage(PixelFormat::Rgb32, 2, 1, [](auto x, auto) { return Grey(x == 1 ? 255 : 0); }),
      WordPage(PixelFormat::Argb32, 2, 1, [](auto x, auto) { return Grey(x == 1 ? 255 : 0); }),
  };
  for (const DecodedPage& page : pages) {
    SCOPED_TRACE(static_cast<int>(page.format));
    EXPECT_EQ(GreyRow(Draw(page, 4, 1, {0, 0, 4, 1}), 0), ramp);
  }
}

// x and y have their own factors: the page is stretched to exactly the rectangle.
TEST(DrawPageScaled, AxesScaleIndependently) {
  // Columns 0 0 255 255, shrunk to 2 wide and stretched to 6 high.
  const DecodedPage columns = GrayPage(4, 2, [](auto x, auto) { return x >= 2 ? 255 : 0; });
  const Framebuffer wide = Draw(columns, 2, 6, {0, 0, 2, 6});
  for (std::int32_t y = 0; y < 6; ++y)
    EXPECT_EQ(GreyRow(wide, y), (std::vector<std::uint32_t>{0, 255}));

  // Rows 0 and 255, widened to 3 and stretched to 4 high.
  const DecodedPage rows = GrayPage(1, 2, [](auto, auto y) { return y == 1 ? 255 : 0; });
  const Framebuffer tall = Draw(rows, 3, 4, {0, 0, 3, 4});
  const std::uint32_t ramp[] = {0, 64, 191, 255};
  for (std::int32_t y = 0; y < 4; ++y) {
    EXPECT_EQ(GreyRow(tall, y), std::vector<std::uint32_t>(3, ramp[y]));
  }
}

// A flat page stays exactly flat at any scale: the weights of each pixel sum to one.
TEST(DrawPageScaled, FlatPageStaysFlatAtEveryScale) {
  const DecodedPage grey = GrayPage(7, 5, [](auto, auto) { return std::uint8_t{77}; });
  const DecodedPage white = BilevelPage(7, 5, [](auto, auto) { return true; });
  const DecodedPage black = BilevelPage(7, 5, [](auto, auto) { return false; });
  for (const auto& [w, h] : {std::pair{1, 1}, {3, 2}, {6, 4}, {7, 5}, {8, 6}, {13, 29}, {100, 3}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    EXPECT_TRUE(AllPixelsAre(Draw(grey, w, h, {0, 0, w, h}), Grey(77)));
    EXPECT_TRUE(AllPixelsAre(Draw(white, w, h, {0, 0, w, h}), Grey(255)));
    EXPECT_TRUE(AllPixelsAre(Draw(black, w, h, {0, 0, w, h}), Grey(0)));
  }
}

// The per-format paths compute the same thing: one black-and-white image in all
// four forms draws identically, including a bilevel width that is not a whole
// number of bytes and visible spans that start inside a byte.
TEST(DrawPageScaled, AllFormatsDrawTheSameImageAlike) {
  constexpr std::uint32_t kW = 37, kH = 23;
  auto white = [](std::uint32_t x, std::uint32_t y) { return (Noise(x, y, 7) % 3) != 0; };
  const DecodedPage bilevel = BilevelPage(kW, kH, white);
  const DecodedPage others[] = {
      GrayPage(kW, kH, [&](auto x, auto y) { return white(x, y) ? 255 : 0; }),
      WordPage(PixelFormat::Rgb32, kW, kH,
               [&](auto x, auto y) { return Grey(white(x, y) ? 255 : 0); }),
      WordPage(PixelFormat::Argb32, kW, kH,
               [&](auto x, auto y) { return Grey(white(x, y) ? 255 : 0); }),
  };
  const Rect rects[] = {{0, 0, 10, 7},    {-3, -5, 17, 11}, {2, 1, 37, 23},    {-11, 0, 90, 50},
                        {-5, -9, 29, 61}, {3, 2, 5, 40},    {-30, -20, 74, 46}};
  for (const Rect& r : rects) {
    SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) +
                 "x" + std::to_string(r.height));
    const Framebuffer reference = Draw(bilevel, 40, 30, r);
    for (const DecodedPage& page : others) {
      const Framebuffer fb = Draw(page, 40, 30, r);
      for (std::int32_t y = 0; y < 30; ++y) {
        for (std::int32_t x = 0; x < 40; ++x) {
          ASSERT_EQ(fb.pixel(x, y), reference.pixel(x, y))
              << "format " << static_cast<int>(page.format) << " at " << x << "," << y;
        }
      }
    }
  }
}

// Clipping at any edge gives exactly the pixels an unclipped draw puts there,
// and nothing outside the rectangle changes.
TEST(DrawPageScaled, ClippedDrawMatchesTheSameWindowOfAnUnclippedDraw) {
  const DecodedPage page = WordPage(PixelFormat::Rgb32, 29, 17,
                                    [](auto x, auto y) { return Noise(x, y) | 0xFF000000u; });
  struct Scale {
    std::int32_t width, height;
  };
  const Scale scales[] = {{11, 6}, {29, 17}, {73, 41}, {12, 50}};  // down, 1:1, up, mixed
  constexpr std::int32_t kTargetW = 20, kTargetH = 15;
  constexpr std::int32_t kPad = 100;  // room for the unclipped reference
  for (const Scale s : scales) {
    const std::int32_t origins[][2] = {
        {-7, 3},                        // past the left edge
        {2, -9},                        // past the top edge
        {kTargetW - 4, 1},              // past the right edge
        {1, kTargetH - 3},              // past the bottom edge
        {-s.width / 2, -s.height / 2},  // past left and top, often right and bottom too
        {-s.width + 1, -s.height + 1},  // only the last pixel visible
    };
    for (const auto& origin : origins) {
      const Rect rect{origin[0], origin[1], s.width, s.height};
      SCOPED_TRACE(std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
                   std::to_string(s.width) + "x" + std::to_string(s.height));
      const Framebuffer whole = Draw(page, kPad * 2 + kTargetW, kPad * 2 + kTargetH,
                                     {rect.x + kPad, rect.y + kPad, rect.width, rect.height});
      const Framebuffer clipped = Draw(page, kTargetW, kTargetH, rect);
      for (std::int32_t y = 0; y < kTargetH; ++y) {
        for (std::int32_t x = 0; x < kTargetW; ++x) {
          ASSERT_EQ(clipped.pixel(x, y), whole.pixel(x + kPad, y + kPad)) << x << "," << y;
        }
      }
    }
  }
}

// A draw split into bands of target rows, each drawn from a window holding only
// the level rows it reads, gives exactly the whole draw: shrinking, 1:1 and
// enlarging, from the page and from a reduced level, clipped or not.
TEST(LevelDraw, BandsFromTheirOwnWindowsGiveTheWholeDraw) {
  const DecodedPage page = WordPage(PixelFormat::Argb32, 90, 70, [](auto x, auto y) {
    const std::uint32_t a = Noise(x, y) >> 24;
    return (a << 24) | (Noise(y, x) & 0xFFFFFFu & (a * 0x010101u));  // premultiplied
  });
  struct Case {
    unsigned level;
    Rect rect;
  };
  const Case cases[] = {
      {0, {0, 0, 90, 70}}, {0, {-5, 3, 41, 33}}, {1, {2, -4, 20, 16}}, {0, {-30, -20, 211, 150}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + ": " + std::to_string(c.rect.width) + "x" +
                 std::to_string(c.rect.height));
    const DecodedPage level =
        c.level == 0 ? page : BuildReducedLevel(page, page.width, page.height, 0, c.level);
    const auto plan = LevelDraw::Plan(page.width, page.height, c.level, Framebuffer(60, 50),
                                      c.rect.x, c.rect.y, c.rect.width, c.rect.height);
    ASSERT_TRUE(plan);
    Framebuffer whole(60, 50, 0xFF336699u);
    plan->Draw(level, 0, 0, whole);
    for (const std::uint32_t bands : {1u, 3u, 7u}) {
      Framebuffer banded(60, 50, 0xFF336699u);
      const std::uint32_t rows = plan->RowCount();
      for (std::uint32_t b = 0; b < bands; ++b) {
        if (rows * b / bands == rows * (b + 1) / bands) continue;
        const LevelDraw band = plan->Band(rows * b / bands, rows * (b + 1) / bands);
        const LevelRect reads = band.Reads();
        DecodedPage window = WhitePage(level.format, reads.right, reads.bottom - reads.top);
        for (std::uint32_t y = reads.top; y < reads.bottom; ++y) {
          std::memcpy(window.row(y - reads.top), level.row(y), window.stride);
        }
        band.Draw(window, 0, reads.top, banded);
      }
      ASSERT_EQ(std::memcmp(banded.data(), whole.data(), 60 * 50 * 4), 0) << bands << " bands";
    }
  }
}

TEST(DrawPageScaled, DrawsNothingForEmptyOrInvisibleRectangles) {
  const DecodedPage page = GrayPage(4, 4, [](auto, auto) { return std::uint8_t{0}; });
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  const Rect rects[] = {
      {0, 0, 0, 5},
      {0, 0, 5, 0},
      {0, 0, -5, 5},
      {0, 0, 5, -1},
      {-5, 0, 5, 5},
      {10, 0, 5, 5},
      {0, -5, 5, 5},
      {0, 10, 5, 5},
      {kMax, kMax, kMax, kMax},
      {kMin, kMin, kMax, kMax},
      {kMin, 0, kMax, 5},
      {-1, -1, 1, 1},
  };
  for (const Rect& r : rects) {
    SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) +
                 "x" + std::to_string(r.height));
    EXPECT_TRUE(AllPixelsAre(Draw(page, 10, 10, r), kSentinel));
  }
  // An empty target, an empty page and a page whose buffer is short draw nothing.
  Framebuffer empty(0, 0);
  DrawPageScaled(page, empty, 0, 0, 5, 5);
  DecodedPage noPixels = page;
  noPixels.width = 0;
  EXPECT_TRUE(AllPixelsAre(Draw(noPixels, 10, 10, {0, 0, 10, 10}), kSentinel));
  DecodedPage truncated = page;
  truncated.bytes.resize(page.stride * 3);
  EXPECT_TRUE(AllPixelsAre(Draw(truncated, 10, 10, {0, 0, 10, 10}), kSentinel));
  DecodedPage narrowStride = page;
  narrowStride.stride = 2;
  EXPECT_TRUE(AllPixelsAre(Draw(narrowStride, 10, 10, {0, 0, 10, 10}), kSentinel));
}

// A rectangle of 2^30 pixels a side only costs its visible corner; this would
// run out of memory or time if the invisible part were computed.
TEST(DrawPageScaled, HugeRectangleComputesOnlyItsVisiblePart) {
  // Quadrants: top-left black, bottom-right white, the others grey.
  const DecodedPage page = GrayPage(
      2, 2, [](auto x, auto y) { return std::uint8_t(x == y ? (x == 0 ? 0 : 255) : 100); });
  constexpr std::int32_t kHuge = 1 << 30;
  constexpr std::int32_t kTargetW = 8, kTargetH = 6;
  struct Case {
    Rect rect;
    Argb colour;  // of the visible part's first `checkedRows` rows
    std::int32_t checkedRows;
  };
  const Case cases[] = {
      {{0, 0, kHuge, kHuge}, Grey(0), kTargetH},
      {{-(kHuge - 5), -(kHuge - 3), kHuge, kHuge}, Grey(255), kTargetH},
      {{-(kHuge - 4), 2, kHuge, kHuge}, Grey(100), kTargetH},
      // Halfway along, between the black and grey columns, on the top edge's rows.
      {{-(kHuge / 2), 0, kHuge, 6}, Grey(50), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rect.x) + "," + std::to_string(c.rect.y));
    const Framebuffer fb = Draw(page, kTargetW, kTargetH, c.rect);
    const std::int64_t left = std::max(c.rect.x, 0);
    const std::int64_t top = std::max(c.rect.y, 0);
    const std::int64_t right =
        std::min<std::int64_t>(std::int64_t{c.rect.x} + c.rect.width, kTargetW);
    const std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t{c.rect.y} + c.rect.height, kTargetH);
    for (std::int32_t y = 0; y < kTargetH; ++y) {
      for (std::int32_t x = 0; x < kTargetW; ++x) {
        const bool visible = x >= left && x < right && y >= top && y < bottom;
        if (!visible) {
          ASSERT_EQ(fb.pixel(x, y), kSentinel) << x << "," << y;
        } else if (y < top + c.checkedRows) {
          ASSERT_EQ(fb.pixel(x, y), c.colour) << x << "," << y;
        }
      }
    }
  }
}

// Premultiplied pixels are composited over what the target shows.
TEST(DrawPageScaled, PremultipliedSourceBlendsOverTheTarget) {
  struct Case {
    const char* name;
    std::vector<Argb> source;  // one row
    std::int32_t width;        // drawn width
    Argb under;
    Argb expected;
  };
  const Case cases[] = {
      {"half red over white", {0x80800000u}, 1, 0xFFFFFFFFu, 0xFFFF7F7Fu},
      {"half red over black", {0x80800000u}, 1, 0xFF000000u, 0xFF800000u},
      {"transparent keeps the target", {0x00000000u}, 1, kSentinel, kSentinel},
      {"black and clear averaged", {0xFF000000u, 0x00000000u}, 1, 0xFFFFFFFFu, 0xFF7F7F7Fu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedPage page =
        WordPage(PixelFormat::Argb32, static_cast<std::uint32_t>(c.source.size()), 1,
                 [&](auto x, auto) { return c.source[x]; });
    EXPECT_EQ(Draw(page, 1, 1, {0, 0, c.width, 1}, c.under).pixel(0, 0), c.expected);
  }
}

// Every drawn pixel is the rounded double weighted sum of the page pixels under
// it, whichever way the scaler orders the sums: enlarging, 1:1 and mild
// shrinking (at most 2x2 page pixels a target pixel) as well as strong
// shrinking, every form, clipped at all four sides.
TEST(DrawPageScaled, PixelsAreTheRoundedWeightedSumsOfTheirPagePixels) {
  constexpr std::uint32_t kW = 29, kH = 23;
  const auto alphaOf = [](std::uint32_t x, std::uint32_t y) { return Noise(x, y, 3) >> 24; };
  const DecodedPage pages[] = {
      BilevelPage(kW, kH, [](auto x, auto y) { return (Noise(x, y, 1) & 1) != 0; }),
      GrayPage(kW, kH, [](auto x, auto y) { return static_cast<std::uint8_t>(Noise(x, y, 2)); }),
      WordPage(PixelFormat::Rgb32, kW, kH,
               [](auto x, auto y) { return 0xFF000000u | (Noise(x, y, 3) & 0xFFFFFFu); }),
      WordPage(PixelFormat::Argb32, kW, kH,
               [&](auto x, auto y) {
                 const std::uint32_t a = alphaOf(x, y), n = Noise(x, y, 4);
                 return (a << 24) | ((n & 0xFF) * a / 255 << 16) |
                        (((n >> 8) & 0xFF) * a / 255 << 8) | ((n >> 16) & 0xFF) * a / 255;
               }),
  };
  // Target 40x30; rectangles that enlarge, copy, shrink mildly and strongly.
  const Rect rects[] = {{-5, -3, 97, 71}, {3, 2, kW, kH}, {-4, 5, kW, kH}, {1, 1, 20, 17},
                        {-2, -1, 50, 13}, {2, 3, 7, 5},   {0, 0, 40, 30},  {-30, -20, 300, 200}};
  for (const DecodedPage& page : pages) {
    for (const Rect& r : rects) {
      SCOPED_TRACE(std::to_string(static_cast<int>(page.format)) + " into " +
                   std::to_string(r.width) + "x" + std::to_string(r.height) + " at " +
                   std::to_string(r.x) + "," + std::to_string(r.y));
      const Framebuffer fb = Draw(page, 40, 30, r, kSentinel);
      const auto w = static_cast<std::uint32_t>(r.width), h = static_cast<std::uint32_t>(r.height);
      const AxisWeights columns = BuildAxisWeights(kW, w, 0, w);
      const AxisWeights rows = BuildAxisWeights(kH, h, 0, h);
      for (std::int32_t ty = std::max(0, r.y); ty < std::min(30, r.y + r.height); ++ty) {
        for (std::int32_t tx = std::max(0, r.x); tx < std::min(40, r.x + r.width); ++tx) {
          const AxisTaps& ct = columns.taps[static_cast<std::size_t>(tx - r.x)];
          const AxisTaps& rt = rows.taps[static_cast<std::size_t>(ty - r.y)];
          std::uint64_t sums[4] = {};
          for (std::uint32_t j = 0; j < rt.count; ++j) {
            for (std::uint32_t i = 0; i < ct.count; ++i) {
              const std::uint64_t weight =
                  std::uint64_t{rows.weights[rt.offset + j]} * columns.weights[ct.offset + i];
              const std::uint32_t px = ct.first + i, py = rt.first + j;
              Argb value = 0;
              if (page.format == PixelFormat::Bilevel) {
                value = Grey(((page.row(py)[px / 8] >> (7 - px % 8)) & 1) * 255);
              } else if (page.format == PixelFormat::Gray8) {
                value = Grey(page.row(py)[px]);
              } else {
                std::memcpy(&value, page.row(py) + std::size_t{px} * 4, 4);
              }
              for (int c = 0; c < 4; ++c) sums[c] += weight * ((value >> (8 * c)) & 0xFF);
            }
          }
          Argb expected = 0;
          for (int c = 0; c < 4; ++c) {
            expected |= static_cast<Argb>((sums[c] + (std::uint64_t{1} << 31)) >> 32) << (8 * c);
          }
          if (page.format == PixelFormat::Argb32) {
            expected = Over(expected, kSentinel);
          } else {
            expected |= 0xFF000000u;
          }
          ASSERT_EQ(fb.pixel(tx, ty), expected) << "at " << tx << "," << ty;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tavik
