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

#include "platform/image/image.h"
#include "platform/raster/framebuffer.h"
#include "platform/tiff/open_image_file.h"
#include "platform/tiff/tiff_decode.h"
#include "platform/tiff/tiled_page.h"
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
    const testing::SampleSpec spec = testing::Picture(layout);
    if (spec.compression != COMPRESSION_NONE && !TIFFIsCODECConfigured(spec.compression)) continue;
    const std::string path = testing::TempPath(std::string(layout.name) + ".tif");
    const std::string twinPath = testing::TempPath(std::string(layout.name) + "-twin.tif");
    ASSERT_TRUE(testing::WriteSampleTiff(path, spec));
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
    ASSERT_EQ(page.width, spec.width);
    ASSERT_EQ(page.height, spec.height);
    const bool alpha = !spec.extras.empty() && (spec.photometric == PHOTOMETRIC_MINISBLACK ||
                                                spec.photometric == PHOTOMETRIC_MINISWHITE ||
                                                spec.photometric == PHOTOMETRIC_RGB);
    const bool grey =
        spec.photometric == PHOTOMETRIC_MINISBLACK || spec.photometric == PHOTOMETRIC_MINISWHITE;
    EXPECT_EQ(page.format, alpha  ? PixelFormat::Argb32
                           : grey ? PixelFormat::Gray8
                                  : PixelFormat::Rgb32);
    // Integer samples of the picture land exactly on 8-bit levels, so only a
    // float's own rounding (a half float's 11 bits) may leave 1 to spare.
    const int allowed = spec.format == SAMPLEFORMAT_IEEEFP ? 1 : 0;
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
    const auto w = static_cast<std::int32_t>(spec.width);
    const auto h = static_cast<std::int32_t>(spec.height);
    Framebuffer whole(w, h);
    EXPECT_EQ(image->DrawScaled(whole, 0, 0, w, h), Status::Ok);
    const auto problem = image->TakeProblem();
    EXPECT_FALSE(problem.has_value()) << problem->message;

    // Tiled pages: drawn tile by tile as a huge page is, the same pixels.
    if (spec.tileSize > 0) {
      TIFF* tiles = TIFFOpen(path.c_str(), "rm");
      ASSERT_NE(tiles, nullptr);
      auto tiled = TiledPage::Open(tiles);
      ASSERT_NE(tiled, nullptr) << "a tiled page of this layout is drawn from its tiles";
      Framebuffer fromTiles(w, h);
      EXPECT_EQ(tiled->Draw(fromTiles, 0, 0, w, h), Status::Ok);
      EXPECT_FALSE(tiled->TakeDamage().has_value());
      for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
          ASSERT_EQ(fromTiles.pixel(x, y), whole.pixel(x, y)) << "at " << x << ", " << y;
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

}  // namespace
}  // namespace tavik
