#include "platform/raster/page_pyramid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/raster/scaler.h"
#include "tests/platform/page_builders.h"

namespace tavik {
namespace {

using testing::BilevelPage;
using testing::BlackGrayPage;
using testing::GrayPage;
using testing::WordPage;

std::uint32_t Noise(std::uint32_t x, std::uint32_t y) {
  std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x51ED27u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  return h ^ (h >> 12);
}

// Noisy pages of every form, so that a wrong block or weight shows.
DecodedPage NoisyPage(PixelFormat format, std::uint32_t width, std::uint32_t height) {
  switch (format) {
    case PixelFormat::Bilevel:
      return BilevelPage(width, height, [](auto x, auto y) { return (Noise(x, y) & 3) != 0; });
    case PixelFormat::Gray8:
      return GrayPage(width, height,
                      [](auto x, auto y) { return static_cast<std::uint8_t>(Noise(x, y)); });
    case PixelFormat::Rgb32:
      return WordPage(format, width, height,
                      [](auto x, auto y) { return 0xFF000000u | (Noise(x, y) & 0xFFFFFFu); });
    case PixelFormat::Argb32:
      break;
  }
  // Premultiplied: no channel above alpha.
  return WordPage(format, width, height, [](auto x, auto y) {
    const std::uint32_t n = Noise(x, y);
    const std::uint32_t a = n >> 24;
    return (a << 24) | (((n & 0xFF) * a / 255) << 16) | ((((n >> 8) & 0xFF) * a / 255) << 8) |
           (((n >> 16) & 0xFF) * a / 255);
  });
}

// Channel c (0 for one-channel forms) of page pixel (x, y), 0..255.
std::uint32_t PageChannel(const DecodedPage& page, std::uint32_t x, std::uint32_t y, int c) {
  switch (page.format) {
    case PixelFormat::Bilevel:
      return ((page.row(y)[x / 8] >> (7 - x % 8)) & 1) ? 255 : 0;
    case PixelFormat::Gray8:
      return page.row(y)[x];
    case PixelFormat::Rgb32:
    case PixelFormat::Argb32:
      break;
  }
  return page.row(y)[std::size_t{x} * 4 + static_cast<std::size_t>(c)];
}

int ChannelsOf(PixelFormat format) {
  return format == PixelFormat::Bilevel || format == PixelFormat::Gray8 ? 1 : 4;
}

// The mean of the page pixels under level pixel (lx, ly), as a real number.
double BlockMean(const DecodedPage& page, unsigned shift, std::uint32_t lx, std::uint32_t ly,
                 int c) {
  const std::uint32_t x0 = lx << shift, y0 = ly << shift;
  const std::uint32_t x1 = std::min(page.width, (lx + 1) << shift);
  const std::uint32_t y1 = std::min(page.height, (ly + 1) << shift);
  double sum = 0;
  for (std::uint32_t y = y0; y < y1; ++y) {
    for (std::uint32_t x = x0; x < x1; ++x) sum += PageChannel(page, x, y, c);
  }
  return sum / ((x1 - x0) * (y1 - y0));
}

// Largest distance between a level's pixels and the exact means of their blocks.
double LevelError(const DecodedPage& page, const DecodedPage& level, unsigned shift) {
  double worst = 0;
  for (std::uint32_t y = 0; y < level.height; ++y) {
    for (std::uint32_t x = 0; x < level.width; ++x) {
      for (int c = 0; c < ChannelsOf(level.format); ++c) {
        const double got = PageChannel(level, x, y, c);
        worst = std::max(worst, std::abs(got - BlockMean(page, shift, x, y, c)));
      }
    }
  }
  return worst;
}

const PixelFormat kFormats[] = {PixelFormat::Bilevel, PixelFormat::Gray8, PixelFormat::Rgb32,
                                PixelFormat::Argb32};

std::string FormatName(PixelFormat format) {
  return std::to_string(static_cast<int>(format));
}

// Level k is ceil(width / 2^k) x ceil(height / 2^k), down to 1 x 1, odd sizes and
// single rows or columns included.
TEST(PagePyramid, LevelSizesHalveRoundingUpDownToOnePixel) {
  struct Case {
    std::uint32_t width, height;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> levels;  // from level 1
  };
  const Case cases[] = {
      {1, 1, {}},
      {2, 1, {{1, 1}}},
      {8, 8, {{4, 4}, {2, 2}, {1, 1}}},
      {13, 7, {{7, 4}, {4, 2}, {2, 1}, {1, 1}}},
      {1, 9, {{1, 5}, {1, 3}, {1, 2}, {1, 1}}},
      {17, 1, {{9, 1}, {5, 1}, {3, 1}, {2, 1}, {1, 1}}},
      {2480,
       3508,
       {{1240, 1754},
        {620, 877},
        {310, 439},
        {155, 220},
        {78, 110},
        {39, 55},
        {20, 28},
        {10, 14},
        {5, 7},
        {3, 4},
        {2, 2},
        {1, 1}}},
  };
  for (const Case& c : cases) {
    for (PixelFormat format : {PixelFormat::Bilevel, PixelFormat::Rgb32}) {
      SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " format " +
                   FormatName(format));
      PagePyramid pyramid(NoisyPage(format, c.width, c.height));
      ASSERT_EQ(pyramid.LevelCount(), c.levels.size() + 1);
      for (unsigned k = 1; k < pyramid.LevelCount(); ++k) {
        const DecodedPage& level = pyramid.Level(k);
        EXPECT_EQ(level.width, c.levels[k - 1].first) << "level " << k;
        EXPECT_EQ(level.height, c.levels[k - 1].second) << "level " << k;
        EXPECT_TRUE(HoldsAllRows(level));
      }
      // Level 0 and levels past the last are the page itself.
      EXPECT_EQ(&pyramid.Level(0), &pyramid.page());
      EXPECT_EQ(&pyramid.Level(pyramid.LevelCount()), &pyramid.page());
    }
  }
}

// Each level pixel is the mean of its block of the page, edge blocks over what
// they hold: exact (to rounding) when built from the page, within one level more
// when built from a finer level already held, per build.
TEST(PagePyramid, LevelPixelsAverageTheirBlocks) {
  const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{37, 23}, {1, 19}, {19, 1}, {64, 33}};
  for (PixelFormat format : kFormats) {
    for (const auto& [width, height] : sizes) {
      SCOPED_TRACE(FormatName(format) + " " + std::to_string(width) + "x" + std::to_string(height));
      const DecodedPage page = NoisyPage(format, width, height);
      PagePyramid direct(page);
      for (unsigned k = 1; k < direct.LevelCount(); ++k) {
        PagePyramid fresh(page);  // nothing finer held: built from the page
        EXPECT_LE(LevelError(page, fresh.Level(k), k), 0.5) << "level " << k;
      }
      // Each build from a rounded level adds at most half a level of rounding.
      PagePyramid chained(page);  // each level from the one before
      for (unsigned k = 1; k < chained.LevelCount(); ++k) {
        EXPECT_LE(LevelError(page, chained.Level(k), k), 0.5 * k) << "level " << k;
      }
      PagePyramid skipping(page);  // level 1, then the coarsest from it
      if (skipping.LevelCount() > 3) {
        skipping.Level(1);
        const unsigned last = skipping.LevelCount() - 1;
        EXPECT_LE(LevelError(page, skipping.Level(last), last), 1.0);
        EXPECT_FALSE(skipping.IsBuilt(2));
      }
    }
  }
}

// A bilevel page's levels are grey: the share of white in each block, so a
// one-pixel black stroke turns grey in the first levels instead of vanishing.
TEST(PagePyramid, BilevelLevelsAreGreyShareOfWhite) {
  // Column 4 is a black stroke; rows 0..1 of columns 0..1 hold one black pixel.
  const DecodedPage page =
      BilevelPage(9, 6, [](auto x, auto y) { return x != 4 && !(x == 0 && y == 0); });
  PagePyramid pyramid(page);
  const DecodedPage& half = pyramid.Level(1);
  ASSERT_EQ(half.format, PixelFormat::Gray8);
  EXPECT_EQ(half.row(0)[0], 191);  // 3 of 4 white: 191.25
  EXPECT_EQ(half.row(1)[0], 255);
  EXPECT_EQ(half.row(0)[2], 128);  // the stroke fills half of columns 4..5: 127.5
  EXPECT_EQ(half.row(2)[4], 255);  // the right edge block is one column wide
  PagePyramid fresh(page);         // built from the page, so not rounded twice
  const DecodedPage& quarter = fresh.Level(2);
  ASSERT_EQ(quarter.format, PixelFormat::Gray8);
  EXPECT_EQ(quarter.row(0)[1], 191);  // one black column of four
  EXPECT_EQ(quarter.row(1)[1], 191);  // the bottom block holds two rows, one column black
  EXPECT_EQ(quarter.row(0)[2], 255);  // one column wide, all white
}

// The level chosen keeps two level pixels (bilevel pages) or one (other pages)
// under each target pixel along both axes; no level for 1:1 or enlarging.
TEST(PagePyramid, LevelForKeepsEnoughLevelPixelsPerTargetPixel) {
  struct Case {
    bool bilevel;
    std::uint32_t pageWidth, pageHeight, destWidth, destHeight;
    unsigned level;
  };
  const Case cases[] = {
      {false, 100, 100, 100, 100, 0},     {false, 100, 100, 490, 490, 0},
      {false, 100, 100, 51, 51, 0},       {false, 100, 100, 50, 50, 1},
      {false, 100, 100, 26, 26, 1},       {false, 100, 100, 25, 25, 2},
      {false, 100, 100, 1, 1, 6},         {false, 1000, 1000, 10, 500, 1},
      {false, 1000, 1000, 10, 250, 2},    {false, 1, 1000, 1, 10, 0},
      {false, 13000, 18700, 415, 598, 4}, {false, 6000, 4000, 800, 533, 2},
      {true, 100, 100, 26, 26, 0},        {true, 100, 100, 25, 25, 1},
      {true, 100, 100, 1, 1, 5},          {true, 20000, 20000, 600, 600, 4},
      {true, 2480, 3508, 423, 598, 1},
  };
  for (const Case& c : cases) {
    PagePyramid pyramid(c.bilevel ? WhitePage(PixelFormat::Bilevel, c.pageWidth, c.pageHeight)
                                  : BlackGrayPage(c.pageWidth, c.pageHeight));
    EXPECT_EQ(pyramid.LevelFor(c.destWidth, c.destHeight), c.level)
        << (c.bilevel ? "bilevel " : "grey ") << c.pageWidth << "x" << c.pageHeight << " -> "
        << c.destWidth << "x" << c.destHeight;
  }
}

// A level is built when a second draw wants it (the first reads the page, so a
// page drawn once pays nothing extra), at once on a large page, only the levels
// drawn from, and never for a draw that shows nothing or reads the page itself.
TEST(PagePyramid, BuildsOnlyTheLevelsRedrawsNeed) {
  const auto builtLevels = [](const PagePyramid& pyramid) {
    std::vector<unsigned> built;
    for (unsigned k = 0; k < pyramid.LevelCount(); ++k) {
      if (pyramid.IsBuilt(k)) built.push_back(k);
    }
    return built;
  };
  PagePyramid pyramid(NoisyPage(PixelFormat::Gray8, 400, 300));
  EXPECT_TRUE(builtLevels(pyramid).empty());
  EXPECT_EQ(pyramid.LevelBytes(), 0u);

  Framebuffer target(200, 150);
  for (int twice = 0; twice < 2; ++twice) {
    DrawPageScaled(pyramid, target, 0, 0, 400, 300);  // 1:1
    DrawPageScaled(pyramid, target, 0, 0, 900, 700);  // enlarged
    DrawPageScaled(pyramid, target, 0, 0, 250, 190);  // shrunk by less than 2
    DrawPageScaled(pyramid, target, 300, 0, 25, 20);  // outside the target
    DrawPageScaled(pyramid, target, 0, 0, 0, 20);     // empty
  }
  EXPECT_TRUE(builtLevels(pyramid).empty());

  DrawPageScaled(pyramid, target, 10, 10, 100, 75);  // shrunk by 4: wants level 2
  EXPECT_TRUE(builtLevels(pyramid).empty());
  DrawPageScaled(pyramid, target, 10, 10, 100, 75);  // drawn again: builds it
  EXPECT_EQ(builtLevels(pyramid), std::vector<unsigned>{2});
  EXPECT_EQ(pyramid.LevelBytes(), std::size_t{100} * 75);
  DrawPageScaled(pyramid, target, 0, 0, 25, 18);  // shrunk by 16: wants level 4
  DrawPageScaled(pyramid, target, 10, 10, 100, 75);
  EXPECT_EQ(builtLevels(pyramid), std::vector<unsigned>{2});
  DrawPageScaled(pyramid, target, 0, 0, 25, 18);
  EXPECT_EQ(builtLevels(pyramid), (std::vector<unsigned>{2, 4}));

  // 2^25 page pixels and more: the first fit builds the level it reads.
  PagePyramid large(BilevelPage(8192, 4096, [](auto x, auto y) { return (x ^ y) & 1; }));
  Framebuffer client(800, 600);
  DrawPageScaled(large, client, 0, 100, 800, 400);  // shrunk by 10: level 2
  EXPECT_EQ(builtLevels(large), std::vector<unsigned>{2});
  PagePyramid below(BilevelPage(8191, 4096, [](auto x, auto y) { return (x ^ y) & 1; }));
  DrawPageScaled(below, client, 0, 100, 800, 400);
  EXPECT_TRUE(builtLevels(below).empty());
}

// A page whose buffer does not hold its rows has no levels and draws nothing.
TEST(PagePyramid, PageShortOfItsRowsHasNoLevelsAndDrawsNothing) {
  DecodedPage page = NoisyPage(PixelFormat::Gray8, 64, 64);
  page.bytes.resize(page.stride * 63);
  PagePyramid pyramid(std::move(page));
  EXPECT_EQ(pyramid.LevelCount(), 1u);
  Framebuffer target(8, 8, 0xFF123456u);
  DrawPageScaled(pyramid, target, 0, 0, 8, 8);
  for (std::int32_t y = 0; y < 8; ++y) {
    for (std::int32_t x = 0; x < 8; ++x) ASSERT_EQ(target.pixel(x, y), 0xFF123456u);
  }
}

struct Difference {
  int max = 0;
  double mean = 0;
};

// Difference per colour channel between two framebuffers (both opaque).
Difference Compare(const Framebuffer& a, const Framebuffer& b) {
  Difference d;
  std::uint64_t total = 0, count = 0;
  for (std::int32_t y = 0; y < a.height(); ++y) {
    for (std::int32_t x = 0; x < a.width(); ++x) {
      for (int shift = 0; shift < 24; shift += 8) {
        const int pa = static_cast<int>((a.pixel(x, y) >> shift) & 0xFF);
        const int pb = static_cast<int>((b.pixel(x, y) >> shift) & 0xFF);
        d.max = std::max(d.max, std::abs(pa - pb));
        total += static_cast<std::uint64_t>(std::abs(pa - pb));
        ++count;
      }
    }
  }
  d.mean = static_cast<double>(total) / static_cast<double>(count);
  return d;
}

struct Placement {
  std::int32_t x, y, width, height;
};

// Target rectangles for a page of `width` x `height` in a 160x120 target: fits,
// odd factors, clipped and anisotropic stretches, all shrinking by 4 or more.
std::vector<Placement> ShrinkingPlacements(std::int32_t width, std::int32_t height) {
  std::vector<Placement> out;
  for (const double factor : {4.0, 5.3, 7.9, 8.0, 13.7, 31.0, 64.5}) {
    const auto w = static_cast<std::int32_t>(width / factor);
    const auto h = static_cast<std::int32_t>(height / factor);
    if (w == 0 || h == 0) continue;
    out.push_back({3, 2, w, h});
    out.push_back({-w / 3, -h / 5, w, h});  // scrolled: left and top cut off
  }
  out.push_back({0, 0, width / 5, height / 9});
  return out;
}

// The drawing from a level stays close to averaging the page itself: on smooth
// content every channel within 2 levels; on text-like 1-bit content and noise,
// whose detail is finer than a level pixel, within 6 (text) or 10 (pixel noise)
// on average and 64 at most
// (a target pixel straddling blocks takes their averages, not just the part it
// covers; with two level pixels per target pixel, as bilevel pages keep, that
// part weighs at most half; grey and colour pages keep one, where it may weigh
// all, which only detail as fine as pixel noise shows).
TEST(PagePyramid, DrawingFromALevelStaysCloseToTheDirectAverage) {
  const std::uint32_t width = 1037, height = 1451;
  const auto gradient = [&](std::uint32_t x, std::uint32_t y) {
    return static_cast<std::uint8_t>((x * 255 / width + y * 255 / height) / 2);
  };
  struct Content {
    std::string name;
    DecodedPage page;
    int maxDifference;
    double meanDifference;
  };
  std::vector<Content> contents;
  contents.push_back({"grey gradient", GrayPage(width, height, gradient), 2, 0.5});
  contents.push_back({"colour gradient",
                      WordPage(PixelFormat::Rgb32, width, height,
                               [&](auto x, auto y) {
                                 return 0xFF000000u | (std::uint32_t{gradient(x, y)} << 16) |
                                        ((x * 255 / width) << 8) | (y * 255 / height);
                               }),
                      2, 0.5});
  contents.push_back({"premultiplied gradient",
                      WordPage(PixelFormat::Argb32, width, height,
                               [&](auto x, auto y) {
                                 const std::uint32_t a = 128 + gradient(x, y) / 2;
                                 const std::uint32_t c = gradient(x, y) * a / 255;
                                 return (a << 24) | (c << 16) | (c << 8) | c;
                               }),
                      2, 0.5});
  // Lines of text: 30-row bands of 3x3-pixel ink cells, 20 blank rows between.
  contents.push_back(
      {"bilevel text",
       BilevelPage(width, height,
                   [](auto x, auto y) { return y % 50 >= 30 || (Noise(x / 3, y / 3) & 3) != 0; }),
       64, 6.0});
  contents.push_back({"grey noise", NoisyPage(PixelFormat::Gray8, width, height), 64, 10.0});
  for (const Content& content : contents) {
    PagePyramid pyramid(content.page);
    for (const Placement& p :
         ShrinkingPlacements(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height))) {
      SCOPED_TRACE(content.name + " to " + std::to_string(p.width) + "x" +
                   std::to_string(p.height) + " at " + std::to_string(p.x) + "," +
                   std::to_string(p.y));
      const unsigned level = pyramid.LevelFor(static_cast<std::uint32_t>(p.width),
                                              static_cast<std::uint32_t>(p.height));
      ASSERT_GT(level, 0u);  // the comparison must really read a level
      pyramid.Level(level);  // held, so the draw reads it
      Framebuffer direct(160, 120, testing::Grey(77));
      Framebuffer leveled(160, 120, testing::Grey(77));
      DrawPageScaled(content.page, direct, p.x, p.y, p.width, p.height);
      DrawPageScaled(pyramid, leveled, p.x, p.y, p.width, p.height);
      const Difference d = Compare(direct, leveled);
      EXPECT_LE(d.max, content.maxDifference);
      EXPECT_LE(d.mean, content.meanDifference);
    }
  }
}

// 1:1 and enlarging draw from the page: the very same pixels as the page alone.
TEST(PagePyramid, OneToOneAndEnlargingEqualThePageExactly) {
  for (PixelFormat format : kFormats) {
    SCOPED_TRACE(FormatName(format));
    const DecodedPage page = NoisyPage(format, 61, 47);
    PagePyramid pyramid(page);
    for (const Placement& p :
         {Placement{0, 0, 61, 47}, Placement{-7, 5, 61, 47}, Placement{-30, -20, 299, 230},
          Placement{2, 3, 61, 200}, Placement{1, 1, 40, 30}}) {
      Framebuffer direct(80, 60, testing::Grey(77));
      Framebuffer viaPyramid(80, 60, testing::Grey(77));
      DrawPageScaled(page, direct, p.x, p.y, p.width, p.height);
      DrawPageScaled(pyramid, viaPyramid, p.x, p.y, p.width, p.height);
      EXPECT_EQ(Compare(direct, viaPyramid).max, 0) << p.width << "x" << p.height;
    }
    EXPECT_EQ(pyramid.LevelBytes(), 0u);
  }
}

}  // namespace
}  // namespace tavik
