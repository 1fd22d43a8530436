// The layouts libtiff's RGBA interface refuses or misreads, each against its
// 8-bit twin: the same picture written by our generator in the new layout and
// in 8-bit samples that interface reads. The codec's pixels of the new layout
// must equal the interface's pixels of the twin within 1 per channel (exactly,
// for integer samples, whose picture lies on 8-bit levels), the page
// must be shown with nothing to report, and a tiled page must draw tile by
// tile (as huge tiled pages are drawn) the same as whole.
#include "tests/support/sample_layouts.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/codecs/codec_list.h"
#include "platform/image/image.h"
#include "platform/raster/framebuffer.h"
#include "platform/tiff/block_page.h"
#include "platform/tiff/tiff_decode.h"
#include "tests/codec/differential.h"
#include "tests/codec/libtiff_reference.h"
#include "tests/support/sample_writer.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

TEST(SampleLayouts, EachEqualsItsEightBitTwin) {
  int checked = 0;
  for (const testing::LayoutCase& layout : testing::BeyondRgbaLayouts()) {
    SCOPED_TRACE(layout.name);
    const testing::SampleSpec source = testing::Picture(layout);
    if (source.compression != COMPRESSION_NONE && !TIFFIsCODECConfigured(source.compression))
      continue;
    const std::string path = testing::TempPath(std::string(layout.name) + ".tif");
    const std::string twinPath = testing::TempPath(std::string(layout.name) + "-twin.tif");
    ASSERT_TRUE(testing::WriteSampleTiff(path, source));
    ASSERT_TRUE(testing::WriteSampleTiff(twinPath, testing::EightBitTwin(layout)));

    const testing::ReferenceFile twin = testing::ReadReference(twinPath);
    ASSERT_EQ(twin.pages.size(), 1u);
    ASSERT_TRUE(twin.pages[0].pixelsRead) << "the twin must be one the RGBA interface reads";

    TIFF* tif = TIFFOpen(path.c_str(), "rm");
    ASSERT_NE(tif, nullptr);
    const PageDecodeResult decoded = DecodeTiffPage(tif, std::uint64_t{1} << 30);
    TIFFClose(tif);
    ASSERT_TRUE(decoded.page.has_value()) << decoded.reason;
    EXPECT_EQ(decoded.status, Status::Ok) << decoded.reason;
    const DecodedPage& page = *decoded.page;
    ASSERT_EQ(page.width, source.width);
    ASSERT_EQ(page.height, source.height);
    const bool alpha = !source.extras.empty() && (source.photometric == PHOTOMETRIC_MINISBLACK ||
                                                  source.photometric == PHOTOMETRIC_MINISWHITE ||
                                                  source.photometric == PHOTOMETRIC_RGB);
    const bool grey = source.photometric == PHOTOMETRIC_MINISBLACK ||
                      source.photometric == PHOTOMETRIC_MINISWHITE;
    EXPECT_EQ(page.format, alpha  ? PixelFormat::Argb32
                           : grey ? PixelFormat::Gray8
                                  : PixelFormat::Rgb32);
    // Integer samples of the picture land exactly on 8-bit levels, so only a
    // float's own rounding (a half float's 11 bits) may leave 1 to spare.
    const int allowed = source.format == SAMPLEFORMAT_IEEEFP ? 1 : 0;
    int worst = 0;
    for (std::uint32_t y = 0; y < page.height; ++y) {
      for (std::uint32_t x = 0; x < page.width; ++x) {
        const std::uint32_t want = twin.pages[0].premultiplied[std::size_t{y} * page.width + x];
        const std::uint32_t got = testing::DecodedPixel(page, x, y);
        const int difference = testing::ChannelDifference(got, want);
        if (difference > allowed && worst <= allowed) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << got
                        << ", the twin's " << want;
        }
        worst = std::max(worst, difference);
      }
    }

    // Shown through the viewer's image layer with nothing to report.
    auto image = Image::Create(OpenImageFile);
    ASSERT_EQ(image->Open(path), Status::Ok);
    const auto w = static_cast<std::int32_t>(source.width);
    const auto h = static_cast<std::int32_t>(source.height);
    Framebuffer whole(w, h);
    EXPECT_EQ(image->DrawScaled(whole, 0, 0, w, h), Status::Ok);
    const auto problem = image->TakeProblem();
    EXPECT_FALSE(problem.has_value()) << problem->message;

    // Tiled pages: drawn tile by tile as a huge page is, the same pixels.
    if (source.tileSize > 0) {
      TIFF* tiles = TIFFOpen(path.c_str(), "rm");
      ASSERT_NE(tiles, nullptr);
      auto tiled = BlockPage::Open(tiles);
      ASSERT_NE(tiled, nullptr) << "a tiled page of this layout is drawn from its tiles";
      Framebuffer fromBlocks(w, h);
      EXPECT_EQ(tiled->Draw(fromBlocks, 0, 0, w, h), Status::Ok);
      EXPECT_FALSE(tiled->TakeDamage().has_value());
      for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
          ASSERT_EQ(fromBlocks.pixel(x, y), whole.pixel(x, y)) << "at " << x << ", " << y;
        }
      }
      tiled.reset();
      TIFFClose(tiles);
    }
    std::printf("%-40s within %d of its 8-bit twin\n", layout.name, worst);
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// libtiff's RGBA interface sets an unassociated alpha beside a grey level
// without multiplying it in, so such a page is converted by the codec itself:
// it must show as the same picture stored as RGB with unassociated alpha,
// which that interface premultiplies.
TEST(SampleLayouts, GreyWithUnassociatedAlphaEqualsItsRgbTwin) {
  struct Case {
    const char* name;
    std::uint16_t bits;
    std::uint16_t photometric;
  };
  for (const Case c :
       {Case{"grey8", 8, PHOTOMETRIC_MINISBLACK}, Case{"grey16", 16, PHOTOMETRIC_MINISBLACK},
        Case{"grey8-min-is-white", 8, PHOTOMETRIC_MINISWHITE}}) {
    SCOPED_TRACE(c.name);
    // Grey levels and alpha on 8-bit levels, alpha from transparent to opaque.
    const auto grey = [](std::uint32_t x, std::uint32_t y) {
      return ((x * 37 + y * 11) % 256) / 255.0;
    };
    const auto alpha = [](std::uint32_t x, std::uint32_t y) {
      return ((x * 13 + y * 29) % 256) / 255.0;
    };
    testing::SampleSpec page;
    page.bits = c.bits;
    page.photometric = c.photometric;
    page.colourSamples = 1;
    page.extras = {EXTRASAMPLE_UNASSALPHA};
    const bool white = c.photometric == PHOTOMETRIC_MINISWHITE;
    page.level = [&](std::uint32_t x, std::uint32_t y, std::uint32_t sample) {
      if (sample == 1) return alpha(x, y);
      return white ? 1.0 - grey(x, y) : grey(x, y);
    };
    testing::SampleSpec twin;
    twin.photometric = PHOTOMETRIC_RGB;
    twin.colourSamples = 3;
    twin.extras = {EXTRASAMPLE_UNASSALPHA};
    twin.level = [&](std::uint32_t x, std::uint32_t y, std::uint32_t sample) {
      return sample == 3 ? alpha(x, y) : grey(x, y);
    };
    const std::string path = testing::TempPath(std::string(c.name) + "-unassociated.tif");
    const std::string twinPath = testing::TempPath(std::string(c.name) + "-rgb-twin.tif");
    ASSERT_TRUE(testing::WriteSampleTiff(path, page));
    ASSERT_TRUE(testing::WriteSampleTiff(twinPath, twin));
    const testing::ReferenceFile reference = testing::ReadReference(twinPath);
    ASSERT_EQ(reference.pages.size(), 1u);
    ASSERT_TRUE(reference.pages[0].pixelsRead);

    TIFF* tif = TIFFOpen(path.c_str(), "rm");
    ASSERT_NE(tif, nullptr);
    const PageDecodeResult decoded = DecodeTiffPage(tif, std::uint64_t{1} << 30);
    TIFFClose(tif);
    ASSERT_TRUE(decoded.page.has_value()) << decoded.reason;
    const DecodedPage& got = *decoded.page;
    ASSERT_EQ(got.format, PixelFormat::Argb32);
    for (std::uint32_t y = 0; y < got.height; ++y) {
      for (std::uint32_t x = 0; x < got.width; ++x) {
        const std::uint32_t want = reference.pages[0].premultiplied[std::size_t{y} * got.width + x];
        ASSERT_LE(testing::ChannelDifference(testing::DecodedPixel(got, x, y), want), 1)
            << "pixel (" << x << ", " << y << ") is " << std::hex
            << testing::DecodedPixel(got, x, y) << ", the RGB twin's " << want;
      }
    }
  }
}

}  // namespace
}  // namespace tavik
