// Converting dialog units to pixels of the dialog's font.
#include "res/dialog_units.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  DialogRect units;
  DialogBaseUnits base;
  DialogRect pixels;
};

TEST(DialogUnits, ScaleByAQuarterCharWidthAndAnEighthFontHeight) {
  const Case cases[] = {
      // Exact multiples.
      {{4, 8, 40, 16}, {6, 13}, {6, 13, 60, 26}},
      // The About box at a 6 x 13 font: 170 x 62 units.
      {{0, 0, 170, 62}, {6, 13}, {0, 0, 255, 101}},
      // Its OK button: 113 * 6 / 4 = 169.5 and 41 * 13 / 8 = 66.625 round up.
      {{113, 41, 50, 14}, {6, 13}, {170, 67, 75, 23}},
      // 14 * 7 / 4 = 24.5 rounds up; 14 * 15 / 8 = 26.25 rounds down.
      {{14, 14, 21, 20}, {7, 15}, {25, 26, 37, 38}},
      // Negative positions round away from zero, mirroring the positive ones.
      {{-113, -41, 0, 0}, {6, 13}, {-170, -67, 0, 0}},
  };
  for (const auto& c : cases) {
    const DialogRect got = DialogUnitsToPixels(c.units, c.base);
    EXPECT_EQ(got.x, c.pixels.x) << c.units.x;
    EXPECT_EQ(got.y, c.pixels.y) << c.units.y;
    EXPECT_EQ(got.width, c.pixels.width) << c.units.width;
    EXPECT_EQ(got.height, c.pixels.height) << c.units.height;
  }
}

TEST(DialogUnits, LargeValuesDoNotOverflow) {
  EXPECT_EQ(ScaleDialogUnits(1 << 30, 8, 8), 1 << 30);
}

}  // namespace
