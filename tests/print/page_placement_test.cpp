// Where pages land on the paper: true size from the resolutions, centred in the
// printable area, shrunk only when larger (enlarged too when fitting to the
// page), turned across the paper only when that prints them larger.
#include "shell/print/page_placement.h"

#include <gtest/gtest.h>

#include <string>

namespace tavik {
namespace {

constexpr double kA4Width = 210.0 / 25.4;
constexpr double kA4Height = 297.0 / 25.4;
const PaperArea kA4{kA4Width, kA4Height, 0.0, 0.0, kA4Width, kA4Height};
const PaperArea kLetter{8.5, 11.0, 0.0, 0.0, 8.5, 11.0};
// Letter with a quarter inch the printer cannot reach on every side.
const PaperArea kLetterMargins{8.5, 11.0, 0.25, 0.25, 8.0, 10.5};
const PaperArea kLetterAcross{11.0, 8.5, 0.0, 0.0, 11.0, 8.5};

// A fax page of fine resolution: 8.47 x 11.22 inches.
const PrintedPage kFax{1728, 1100, 204.0, 98.0, 0};

TEST(PagePlacement, Table) {
  constexpr auto kShrink = PrintScaling::ShrinkToFit;
  constexpr auto kFit = PrintScaling::FitToPage;
  const struct {
    std::string name;
    PrintedPage page;
    PaperArea paper;
    PrintScaling scaling;
    PagePlacement want;
  } rows[] = {
      // Wider than A4 by a fifth of an inch: shrunk just to the width, centred down.
      {"fax on A4",
       kFax,
       kA4,
       kShrink,
       {0, 0.0, (kA4Height - 11.2245 * kA4Width / 8.4706) / 2, kA4Width,
        11.2245 * kA4Width / 8.4706, kA4Width / 8.4706}},
      // The margins bound it: here the height is what shrinks it.
      {"fax on Letter with margins",
       kFax,
       kLetterMargins,
       kShrink,
       {0, 0.25 + (8.0 - 8.4706 * 10.5 / 11.2245) / 2, 0.25, 8.4706 * 10.5 / 11.2245, 10.5,
        10.5 / 11.2245}},
      // Smaller than the paper: true size, centred; fitting enlarges it.
      {"small page", {600, 900, 300.0, 300.0, 0}, kLetter, kShrink, {0, 3.25, 4.0, 2.0, 3.0, 1.0}},
      {"small page fitted",
       {600, 900, 300.0, 300.0, 0},
       kLetter,
       kFit,
       {0, (8.5 - 22.0 / 3) / 2, 0.0, 22.0 / 3, 11.0, 11.0 / 3}},
      // A landscape page prints across portrait paper, turned counter-clockwise...
      {"landscape page",
       {3300, 2550, 300.0, 300.0, 0},
       kLetter,
       kShrink,
       {3, 0.0, 0.0, 8.5, 11.0, 1.0}},
      // ...but not when it fits either way.
      {"small landscape page",
       {1200, 900, 300.0, 300.0, 0},
       kLetter,
       kShrink,
       {0, 2.25, 4.0, 4.0, 3.0, 1.0}},
      // The user's turn made it landscape; across the paper it is upright again.
      {"turned portrait page",
       {2550, 3300, 300.0, 300.0, 1},
       kLetter,
       kShrink,
       {0, 0.0, 0.0, 8.5, 11.0, 1.0}},
      // Turned half round it stays so, and still fits as it is.
      {"page upside down",
       {2550, 3300, 300.0, 300.0, 2},
       kLetter,
       kShrink,
       {2, 0.0, 0.0, 8.5, 11.0, 1.0}},
      // Portrait page on paper lying across.
      {"portrait page, paper across",
       {2550, 3300, 300.0, 300.0, 0},
       kLetterAcross,
       kShrink,
       {3, 0.0, 0.0, 11.0, 8.5, 1.0}},
      // No resolution counts as 72 dpi: 720 pixels are ten inches.
      {"no resolution",
       {720, 360, 0.0, -1.0, 0},
       kLetterAcross,
       kShrink,
       {0, 0.5, 1.75, 10.0, 5.0, 1.0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const PagePlacement got = PlacePage(row.page, row.paper, row.scaling);
    EXPECT_EQ(got.turns, row.want.turns);
    EXPECT_NEAR(got.left, row.want.left, 1e-3);
    EXPECT_NEAR(got.top, row.want.top, 1e-3);
    EXPECT_NEAR(got.width, row.want.width, 1e-3);
    EXPECT_NEAR(got.height, row.want.height, 1e-3);
    EXPECT_NEAR(got.scale, row.want.scale, 1e-4);
  }
}

TEST(PagePlacement, DevicePixelsKeepTheSizeAndNeverVanish) {
  // The corner and the size are rounded each on its own.
  const DeviceRect rect = ToDevicePixels({0, 0.34, 0.36, 1.37, 0.0, 1.0}, 10.0);
  EXPECT_EQ(rect.left, 3);
  EXPECT_EQ(rect.top, 4);
  EXPECT_EQ(rect.width, 14);
  EXPECT_EQ(rect.height, 1);  // an empty page still has a pixel
  // An A4 scan at 300 dpi on A4 paper at 300 dpi: one scan pixel to one printer
  // pixel, though it lies half a pixel in from the edge.
  const PrintedPage scan{2480, 3508, 300.0, 300.0, 0};
  const DeviceRect a4 = ToDevicePixels(PlacePage(scan, kA4, PrintScaling::ShrinkToFit), 300.0);
  EXPECT_EQ(a4.width, 2480);
  EXPECT_EQ(a4.height, 3508);
  // The fax on A4 at 300 dpi: the sheet's width.
  const DeviceRect fax = ToDevicePixels(PlacePage(kFax, kA4, PrintScaling::ShrinkToFit), 300.0);
  EXPECT_EQ(fax.left, 0);
  EXPECT_EQ(fax.width, 2480);
  EXPECT_NEAR(fax.height, 3287, 1);
}

}  // namespace
}  // namespace tavik
