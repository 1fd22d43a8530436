// A level reduced row by row as rows arrive against the same level built from
// the whole page.
#include "platform/raster/row_reducer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/raster/page_pyramid.h"
#include "tests/platform/page_builders.h"

namespace tavik {
namespace {

// Noise-like values, so every channel of every block sums differently.
std::uint32_t Noise(std::uint32_t x, std::uint32_t y) {
  std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  return h ^ (h >> 12);
}

TEST(RowReducer, GivesTheLevelBuiltFromTheWholePage) {
  struct Case {
    PixelFormat format;
    std::uint32_t width;
    std::uint32_t height;
  };
  // Even and odd sides, and sides shorter than a block.
  const Case cases[] = {
      {PixelFormat::Rgb32, 64, 32}, {PixelFormat::Rgb32, 37, 23}, {PixelFormat::Argb32, 41, 19},
      {PixelFormat::Gray8, 50, 27}, {PixelFormat::Gray8, 3, 5},   {PixelFormat::Rgb32, 1, 1},
      {PixelFormat::Argb32, 2, 1},  {PixelFormat::Rgb32, 700, 9},
  };
  // One working space for every reduction, as a decoder passes it from block
  // to block: what a wider or deeper one left in it must not show.
  std::vector<std::uint32_t> sums(1 << 16, 0xDEADBEEFu);
  for (const Case& c : cases) {
    const DecodedPage page =
        c.format == PixelFormat::Gray8
            ? testing::GrayPage(c.width, c.height,
                                [](std::uint32_t x, std::uint32_t y) {
                                  return static_cast<std::uint8_t>(Noise(x, y));
                                })
            : testing::WordPage(c.format, c.width, c.height, [&](std::uint32_t x, std::uint32_t y) {
                const std::uint32_t n = Noise(x, y);
                return c.format == PixelFormat::Rgb32 ? n | 0xFF000000u : n;
              });
    for (unsigned shift = 1; shift <= 5; ++shift) {
      const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) +
                               " format " + std::to_string(static_cast<int>(c.format)) + " shift " +
                               std::to_string(shift);
      ASSERT_TRUE(RowReducer::Handles(c.format, shift)) << name;
      const DecodedPage expected = BuildReducedLevel(page, c.width, c.height, 0, shift);
      DecodedPage level = WhitePage(c.format, expected.width, expected.height);
      RowReducer reducer(level, c.width, c.height, shift, sums);
      for (std::uint32_t y = 0; y < c.height; ++y) reducer.AddRow(page.row(y));
      EXPECT_EQ(level.bytes, expected.bytes) << name;
    }
  }
}

}  // namespace
}  // namespace tavik
