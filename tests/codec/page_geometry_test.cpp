// Size and resolution as the codec reports them for a page, and which way up
// a page stored rotated is shown.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/codecs/codec_list.h"
#include "platform/image/image.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

using testing::PageKind;
using testing::PageSpec;

struct ResolutionCase {
  const char* what;
  std::optional<float> xTag, yTag;
  std::uint16_t unit;
  std::uint16_t orientation;
  std::uint32_t width, height;  // expected, upright
  float xDpi, yDpi;             // expected, upright
};

TEST(PageGeometry, ResolutionsInDotsPerInch) {
  const std::vector<ResolutionCase> cases = {
      {"inches", 200.0f, 100.0f, 2, 1, 30, 20, 200.0f, 100.0f},
      {"centimetres convert", 100.0f, 50.0f, 3, 1, 30, 20, 254.0f, 127.0f},
      {"no unit: the values stand, giving the aspect", 2.0f, 1.0f, 1, 1, 30, 20, 2.0f, 1.0f},
      {"no tags: the TIFF default", std::nullopt, std::nullopt, 2, 1, 30, 20, 72.0f, 72.0f},
      {"one tag missing", std::nullopt, 300.0f, 2, 1, 30, 20, 72.0f, 300.0f},
      {"orientation 6 swaps size and resolutions", 200.0f, 100.0f, 2, 6, 20, 30, 100.0f, 200.0f},
      {"orientation 8 in centimetres", 100.0f, 50.0f, 3, 8, 20, 30, 127.0f, 254.0f},
      {"orientation 3 keeps them", 200.0f, 100.0f, 2, 3, 30, 20, 200.0f, 100.0f},
  };
  for (const ResolutionCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = testing::TempPath("resolution.tif");
    ASSERT_TRUE(testing::WriteTiff(path, {{.width = 30,
                                           .height = 20,
                                           .xDpi = c.xTag,
                                           .yDpi = c.yTag,
                                           .resolutionUnit = c.unit,
                                           .orientation = c.orientation}}));
    auto image = Image::Create(OpenImageFile);
    ASSERT_EQ(image->Open(path), Status::Ok);
    FrameInfo info;
    ASSERT_EQ(image->GetFrameInfo(&info), Status::Ok);
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    EXPECT_FLOAT_EQ(info.xDpi, c.xDpi);
    EXPECT_FLOAT_EQ(info.yDpi, c.yDpi);
  }
}

// Queries on a wrapper holding no image fail and leave the caller's presets.
TEST(PageGeometry, FailedQueriesLeaveOutputsAlone) {
  auto image = Image::Create(OpenImageFile);
  EXPECT_NE(image->Open(testing::TempPath("absent.tif")), Status::Ok);
  FrameInfo info{.width = 7, .height = 7, .xDpi = 7.0f, .yDpi = 7.0f};
  std::uint32_t count = 7;
  EXPECT_NE(image->GetFrameInfo(&info), Status::Ok);
  EXPECT_NE(image->GetFrameCount(kFrameDimensionPage, &count), Status::Ok);
  EXPECT_EQ(info.width, 7u);
  EXPECT_EQ(info.xDpi, 7.0f);
  EXPECT_EQ(count, 7u);

  const std::string path = testing::TempPath("two-pages.tif");
  ASSERT_TRUE(testing::WriteTiff(path, {{.width = 5}, {.width = 6}}));
  ASSERT_EQ(image->Open(path), Status::Ok);
  EXPECT_EQ(image->SelectActiveFrame(kFrameDimensionPage, 2), Status::InvalidParameter);
  EXPECT_EQ(image->SelectActiveFrame(kFrameDimensionTime, 0), Status::InvalidParameter);
  ASSERT_EQ(image->GetFrameInfo(&info), Status::Ok);
  EXPECT_EQ(info.width, 5u) << "a refused selection keeps the active page";
}

enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// Where three stored pixels appear once the page is upright, by the definition
// of each Orientation value: the first pixel of the first row, the last pixel
// of the first row, and the first pixel of the last row.
struct OrientationCase {
  std::uint16_t orientation;
  Corner firstPixel, endOfFirstRow, startOfLastRow;
};

TEST(PageGeometry, RotatedPagesAreShownUpright) {
  const OrientationCase cases[] = {
      {1, TopLeft, TopRight, BottomLeft},      // as stored
      {2, TopRight, TopLeft, BottomRight},     // mirrored left to right
      {3, BottomRight, BottomLeft, TopRight},  // upside down
      {4, BottomLeft, BottomRight, TopLeft},   // mirrored top to bottom
      {5, TopLeft, BottomLeft, TopRight},      // transposed
      {6, TopRight, BottomRight,
       TopLeft},  // stored a quarter turn anticlockwise (camera "rotate 90")
      {7, BottomRight, TopRight, BottomLeft},  // transverse
      {8, BottomLeft, TopLeft,
       BottomRight},  // stored a quarter turn clockwise (camera "rotate 270")
  };
  constexpr std::uint32_t kStoredWidth = 7, kStoredHeight = 4;
  const Argb red = 0xFFFF0000u, green = 0xFF00FF00u, blue = 0xFF0000FFu, grey = 0xFF808080u;
  for (const OrientationCase& c : cases) {
    for (const PageKind kind : {PageKind::Rgb8, PageKind::Bilevel}) {
      SCOPED_TRACE("orientation " + std::to_string(c.orientation) +
                   (kind == PageKind::Bilevel ? ", 1-bit" : ", colour"));
      const bool bilevel = kind == PageKind::Bilevel;
      // In colour the three marked pixels are red, green and blue. A 1-bit page
      // marks only the first pixel, black, and its corner is what is checked.
      PageSpec page{.width = kStoredWidth,
                    .height = kStoredHeight,
                    .kind = kind,
                    .orientation = c.orientation};
      page.pixel = [&](std::uint32_t x, std::uint32_t y) -> std::uint32_t {
        if (x == 0 && y == 0) return bilevel ? 0xFF000000u : red;
        if (bilevel) return kOpaqueWhite;
        if (x == kStoredWidth - 1 && y == 0) return green;
        if (x == 0 && y == kStoredHeight - 1) return blue;
        return grey;
      };
      const std::string path = testing::TempPath("orientation.tif");
      ASSERT_TRUE(testing::WriteTiff(path, {page}));
      auto image = Image::Create(OpenImageFile);
      ASSERT_EQ(image->Open(path), Status::Ok);
      FrameInfo info;
      ASSERT_EQ(image->GetFrameInfo(&info), Status::Ok);
      const bool transposed = c.orientation >= 5;
      EXPECT_EQ(info.width, transposed ? kStoredHeight : kStoredWidth);
      EXPECT_EQ(info.height, transposed ? kStoredWidth : kStoredHeight);
      const auto w = static_cast<std::int32_t>(info.width);
      const auto h = static_cast<std::int32_t>(info.height);
      Framebuffer target(w, h);
      ASSERT_EQ(image->DrawScaled(target, 0, 0, w, h), Status::Ok);
      const auto at = [&](Corner corner) {
        const bool right = corner == TopRight || corner == BottomRight;
        const bool bottom = corner == BottomLeft || corner == BottomRight;
        return target.pixel(right ? w - 1 : 0, bottom ? h - 1 : 0);
      };
      EXPECT_EQ(at(c.firstPixel), bilevel ? 0xFF000000u : red);
      if (!bilevel) {
        EXPECT_EQ(at(c.endOfFirstRow), green);
        EXPECT_EQ(at(c.startOfLastRow), blue);
      }
    }
  }
}

}  // namespace
}  // namespace tavik
