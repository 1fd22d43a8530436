// Files written here with libtiff in every layout the direct decoding paths
// take (and some they leave to the RGBA interface), each compared page by page
// with libtiff's own reading.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/tiff/tiff_decode.h"
#include "tests/codec/differential.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

using testing::PageKind;
using testing::PageSpec;

// Colours that differ in every channel from pixel to pixel, with alpha from
// transparent to opaque; premultiplied where the kind stores it so.
std::uint32_t Colourful(std::uint32_t x, std::uint32_t y, bool premultiplied) {
  const std::uint32_t a = (x * 37 + y * 11 + 3) & 0xFF;
  std::uint32_t r = (x * 23) & 0xFF;
  std::uint32_t g = (y * 29 + x) & 0xFF;
  std::uint32_t b = ((x ^ y) * 13) & 0xFF;
  if (premultiplied) {
    r = std::min(r, a);
    g = std::min(g, a);
    b = std::min(b, a);
  }
  return (a << 24) | (r << 16) | (g << 8) | b;
}

PixelFormat CompactFormat(PageKind kind) {
  switch (kind) {
    case PageKind::Bilevel:
    case PageKind::BilevelMinIsBlack:
      return PixelFormat::Bilevel;
    case PageKind::Gray8:
    case PageKind::Gray16:
      return PixelFormat::Gray8;
    case PageKind::Rgba8:
    case PageKind::RgbaAssociated8:
      return PixelFormat::Argb32;
    default:
      return PixelFormat::Rgb32;
  }
}

struct Layout {
  const char* name;
  PageKind kind;
  std::vector<std::uint16_t> compressions;
};

const std::vector<Layout> kLayouts = {
    {"bilevel-min-is-white",
     PageKind::Bilevel,
     {COMPRESSION_NONE, COMPRESSION_CCITTFAX3, COMPRESSION_CCITTFAX4, COMPRESSION_PACKBITS,
      COMPRESSION_LZW, COMPRESSION_ADOBE_DEFLATE, COMPRESSION_ZSTD}},
    {"bilevel-min-is-black",
     PageKind::BilevelMinIsBlack,
     {COMPRESSION_NONE, COMPRESSION_CCITTFAX4, COMPRESSION_LZW}},
    {"gray8",
     PageKind::Gray8,
     {COMPRESSION_NONE, COMPRESSION_LZW, COMPRESSION_ADOBE_DEFLATE, COMPRESSION_PACKBITS,
      COMPRESSION_JPEG, COMPRESSION_ZSTD}},
    {"rgb8",
     PageKind::Rgb8,
     {COMPRESSION_NONE, COMPRESSION_LZW, COMPRESSION_ADOBE_DEFLATE, COMPRESSION_JPEG,
      COMPRESSION_ZSTD, COMPRESSION_WEBP}},
    {"rgba8-unassociated", PageKind::Rgba8, {COMPRESSION_NONE, COMPRESSION_LZW, COMPRESSION_WEBP}},
    {"rgba8-associated", PageKind::RgbaAssociated8, {COMPRESSION_NONE, COMPRESSION_ADOBE_DEFLATE}},
    {"palette8", PageKind::Palette8, {COMPRESSION_NONE, COMPRESSION_LZW, COMPRESSION_PACKBITS}},
    // Not uncompressed: libtiff 4.5 reads no such tiles without a memory map,
    // and 16-bit grey tiles are left to its RGBA interface.
    {"gray16", PageKind::Gray16, {COMPRESSION_LZW, COMPRESSION_ADOBE_DEFLATE}},
    {"ycbcr8-jpeg", PageKind::YCbCr8, {COMPRESSION_JPEG}},
};

bool CanWrite(std::uint16_t compression, bool tiled) {
  if (!TIFFIsCODECConfigured(compression)) return false;
  // Fax coding is a strip format in practice.
  return !(tiled && (compression == COMPRESSION_CCITTFAX3 || compression == COMPRESSION_CCITTFAX4));
}

// Checks the compact form of every page of `path`.
void ExpectCompactForm(const std::string& path, PixelFormat expected) {
  TIFF* tif = TIFFOpen(path.c_str(), "rm");
  ASSERT_NE(tif, nullptr);
  do {
    const PageDecodeResult decoded = DecodeTiffPage(tif, std::uint64_t{1} << 30);
    ASSERT_TRUE(decoded.page.has_value());
    EXPECT_EQ(decoded.status, Status::Ok);
    EXPECT_EQ(decoded.page->format, expected);
  } while (TIFFReadDirectory(tif));
  TIFFClose(tif);
}

TEST(GeneratedFormats, EveryLayoutMatchesLibtiff) {
  testing::DifferentialTally tally;
  int skipped = 0;
  for (const Layout& layout : kLayouts) {
    for (const std::uint16_t compression : layout.compressions) {
      for (const std::uint32_t tileSize : {0u, 16u}) {
        for (const bool bigTiff : {false, true}) {
          if (!CanWrite(compression, tileSize > 0)) {
            ++skipped;
            continue;
          }
          const std::string name = std::string(layout.name) + "-c" + std::to_string(compression) +
                                   (tileSize ? "-tiled" : "-strips") + (bigTiff ? "-big" : "") +
                                   ".tif";
          SCOPED_TRACE(name);
          const bool premultiplied = layout.kind == PageKind::RgbaAssociated8;
          PageSpec page{.width = 37,
                        .height = 23,
                        .kind = layout.kind,
                        .compression = compression,
                        .tileSize = tileSize,
                        .rowsPerStrip = compression == COMPRESSION_JPEG ? 16u : 5u};
          if (layout.kind != PageKind::Bilevel && layout.kind != PageKind::BilevelMinIsBlack) {
            page.pixel = [premultiplied](std::uint32_t x, std::uint32_t y) {
              return Colourful(x, y, premultiplied);
            };
          }
          // Two pages of different sizes, so page selection is exercised too;
          // a palette's second page has its colour map written in 8 bits.
          PageSpec second = page;
          second.width = 20;
          second.height = 41;
          second.eightBitColourMap = true;
          const std::string path = testing::TempPath(name);
          ASSERT_TRUE(testing::WriteTiff(path, {page, second}, bigTiff));
          testing::CheckAgainstLibtiff(path, &tally);
          ExpectCompactForm(path, CompactFormat(layout.kind));
        }
      }
    }
  }
  std::printf(
      "generated: %d files, %d pages: %d exact, %d within tolerance, %d refused by libtiff's "
      "unmapped RGBA reading and shown equal to its mapped reading "
      "(%d layouts skipped: codec not in this libtiff, or fax in tiles)\n",
      tally.files, tally.pages, tally.exact, tally.withinTolerance, tally.readBeyondLibtiff,
      skipped);
  // Every page is shown. libtiff 4.5's RGBA interface refuses uncompressed
  // tiles when it reads without a memory map ("Invalid tile byte count"); the
  // direct tile reading has no such trouble and must equal the mapped reading.
  EXPECT_EQ(tally.refusedFiles, 0);
  EXPECT_EQ(tally.ownConversion + tally.unreadable, 0);
  EXPECT_EQ(tally.exact + tally.withinTolerance, tally.pages);
}

// Each orientation, for a 1-bit, a grey and a colour page (each page form has
// its own pixel copy when turned upright).
TEST(GeneratedFormats, EveryOrientationMatchesLibtiff) {
  testing::DifferentialTally tally;
  for (const PageKind kind :
       {PageKind::Bilevel, PageKind::Gray8, PageKind::Rgb8, PageKind::Rgba8}) {
    for (std::uint16_t orientation = 1; orientation <= 8; ++orientation) {
      const std::string name = "orientation-" + std::to_string(orientation) + "-kind" +
                               std::to_string(static_cast<int>(kind)) + ".tif";
      SCOPED_TRACE(name);
      PageSpec page{.width = 19,
                    .height = 11,
                    .kind = kind,
                    .xDpi = 200.0f,
                    .yDpi = 100.0f,
                    .orientation = orientation};
      if (kind != PageKind::Bilevel) {
        page.pixel = [](std::uint32_t x, std::uint32_t y) { return Colourful(x, y, false); };
      }
      const std::string path = testing::TempPath(name);
      ASSERT_TRUE(testing::WriteTiff(path, {page}));
      testing::CheckAgainstLibtiff(path, &tally);
    }
  }
  EXPECT_EQ(tally.exact + tally.withinTolerance, tally.pages);
}

}  // namespace
}  // namespace tavik
