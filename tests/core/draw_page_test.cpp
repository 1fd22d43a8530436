// Drawing the active page, with and without clearing, checked on the window's
// pixels. Pages are solid colours and checks stay away from the page's edges, so
// they hold for any scaling filter.
#include <gtest/gtest.h>

#include "core/mv_image.h"
#include "core/view_state.h"
#include "platform/codecs/codec_list.h"
#include "tests/core/core_test_util.h"
#include "tests/core/viewer_fields.h"
#include "tools/headless/headless_view.h"

namespace tavik::testing {
namespace {

// A red 300 x 400 page fitted into 800 x 600 lies at (175, 0), 450 x 600.
class DrawFittedPage : public ::testing::Test {
 protected:
  // Opens a solid red 300 x 400 page in an 800 x 600 view. The asserts pin the fit the helpers
  // below depend on: 600 / 400 scales the page to 450 x 600, and (800 - 450) / 2 = 175 centres it,
  // so the page covers x 175..624.
  void SetUp() override {
    sim.Open(SolidPagesFile(300, 400, {kRed}));
    ASSERT_EQ(StateOf(sim.viewer()).originX, 175);
    ASSERT_EQ(StateOf(sim.viewer()).displayWidth, 450);
  }
  // Samples the centre and two points five pixels inside the top-left and bottom-right corners
  // (180, 5 and 619, 594). These stay clear of the edges, where a scaling filter may blend page
  // and margin.
  void ExpectPageInterior() {
    const Framebuffer& c = sim.window().Canvas();
    EXPECT_TRUE(PixelIs(c, 400, 300, kRed));
    EXPECT_TRUE(PixelIs(c, 180, 5, kRed));
    EXPECT_TRUE(PixelIs(c, 619, 594, kRed));
  }
  // The columns lie left of 175 or right of 624, and 170 and 630 keep five pixels from the page's
  // edges. They are checked on the top, middle and bottom rows.
  void ExpectMargins(Argb colour) {
    const Framebuffer& c = sim.window().Canvas();
    for (std::int32_t x : {0, 100, 170, 630, 700, 799})
      for (std::int32_t y : {0, 300, 599}) EXPECT_TRUE(PixelIs(c, x, y, colour));
  }
  // Opening in SetUp already draws once, so tests compare the draw and clear counters against
  // values read at their start.
  HeadlessView sim{OpenImageFile, 800, 600};
};

TEST_F(DrawFittedPage, ClearingLeavesAWhiteMarginAroundThePage) {
  // The viewer never paints the marker, so any pixel DrawPage leaves alone still shows it.
  Fill(sim.window().Canvas(), kMarker);
  const int clears = sim.window().clears();
  // A clearing draw counts exactly one clear and whitens the margins, and the page interior stays
  // red.
  EXPECT_TRUE(sim.viewer().DrawPage(true));
  EXPECT_EQ(sim.window().clears(), clears + 1);
  ExpectPageInterior();
  ExpectMargins(kOpaqueWhite);
}

TEST_F(DrawFittedPage, WithoutClearingThePixelsAroundThePageStay) {
  Fill(sim.window().Canvas(), kMarker);
  const int draws = sim.window().draws();
  const int clears = sim.window().clears();
  // A draw without clearing is still counted, but with no clear, so the marker survives outside
  // the page.
  EXPECT_TRUE(sim.viewer().DrawPage(false));
  EXPECT_EQ(sim.window().draws(), draws + 1);
  EXPECT_EQ(sim.window().clears(), clears);
  ExpectPageInterior();
  ExpectMargins(kMarker);
}

TEST_F(DrawFittedPage, DrawingChangesNoField) {
  const mvImage& v = sim.viewer();
  // Takes a snapshot of every layout field. Drawing, with or without clearing, must only paint: no
  // move, resize, scroll, zoom or page change.
  const auto before =
      std::make_tuple(StateOf(v).originX, StateOf(v).originY, StateOf(v).displayWidth,
                      StateOf(v).displayHeight, StateOf(v).scrollX, StateOf(v).scrollY,
                      StateOf(v).zoomPercent, StateOf(v).busy, StateOf(v).page);
  sim.viewer().DrawPage(true);
  sim.viewer().DrawPage(false);
  EXPECT_EQ(before,
            std::make_tuple(StateOf(v).originX, StateOf(v).originY, StateOf(v).displayWidth,
                            StateOf(v).displayHeight, StateOf(v).scrollX, StateOf(v).scrollY,
                            StateOf(v).zoomPercent, StateOf(v).busy, StateOf(v).page));
}

// The page is drawn at origin plus offset; what lies before the client area is cut off.
struct PlacementCase {
  const char* name;
  // The page's top-left corner is drawn at origin plus scroll on each axis.
  std::int32_t originX, scrollX, originY, scrollY;
};

class DrawPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(DrawPlacement, ShowsOnlyTheVisiblePartAtOriginPlusOffset) {
  const auto& c = GetParam();
  // 200 x 100: the left half blue, the right half red.
  const std::string path = HalvesFile(200, 100);
  HeadlessView sim(OpenImageFile, 800, 600);
  sim.Open(path);
  mvImage& v = sim.viewer();
  // Sets the fields directly rather than running a layout, so the draw uses exactly these values.
  // The 400 x 200 display is twice the 200 x 100 page.
  ViewerFields{v}.SetOrigin(c.originX, c.originY);
  ViewerFields{v}.SetScroll(c.scrollX, c.scrollY);
  ViewerFields{v}.SetDisplaySize(400, 200);
  v.DrawPage(true);
  // The page spans x -200..199 and y -100..99: only the lower right quarter,
  // all red, is on screen.
  const Framebuffer& canvas = sim.window().Canvas();
  // Screen column 0 is display column 200 of a 400-wide page, which is in the red half. Red
  // therefore fills screen 0..199 x 0..99.
  EXPECT_TRUE(PixelIs(canvas, 5, 5, kRed));
  EXPECT_TRUE(PixelIs(canvas, 100, 50, kRed));
  EXPECT_TRUE(PixelIs(canvas, 194, 94, kRed));
  // (205, 50) lies right of the page's last column 199, and (100, 105) lies below its last row 99,
  // so the clear left both white.
  EXPECT_TRUE(PixelIs(canvas, 205, 50, kOpaqueWhite));
  EXPECT_TRUE(PixelIs(canvas, 100, 105, kOpaqueWhite));
  EXPECT_TRUE(PixelIs(canvas, 799, 599, kOpaqueWhite));
}

// Every row sums to (-200, -100): ByOrigin uses -200 + 0 and -100 + 0, and BySum uses -150 - 50
// and 30 - 130. All three must give the same picture.
INSTANTIATE_TEST_SUITE_P(Table, DrawPlacement,
                         ::testing::Values(PlacementCase{"ByOrigin", -200, 0, -100, 0},
                                           PlacementCase{"ByOffset", 0, -200, 0, -100},
                                           PlacementCase{"BySum", -150, -50, 30, -130}),
                         RowName());

struct EmptyRectCase {
  const char* name;
  std::int32_t width, height;
};

class DrawEmptyRectangle : public ::testing::TestWithParam<EmptyRectCase> {};

TEST_P(DrawEmptyRectangle, ShowsNothingOfThePage) {
  HeadlessView sim(OpenImageFile, 800, 600);
  sim.Open(SolidPagesFile(300, 400, {kRed}));
  // Only the display size is overwritten after a normal fit. A rectangle with no area shows no
  // red, so the clear leaves the whole canvas white.
  ViewerFields{sim.viewer()}.SetDisplaySize(GetParam().width, GetParam().height);
  sim.viewer().DrawPage(true);
  EXPECT_TRUE(AllPixels(sim.window().Canvas(), kOpaqueWhite));
}

INSTANTIATE_TEST_SUITE_P(Table, DrawEmptyRectangle,
                         ::testing::Values(EmptyRectCase{"ZeroWidth", 0, 600},
                                           EmptyRectCase{"ZeroHeight", 450, 0},
                                           EmptyRectCase{"Negative", -5, -5}),
                         RowName());

// The viewer sits on a bare window with no file loaded. DrawPage still reports success.
TEST(DrawWithoutImage, ClearingPaintsWhiteAndNothingElse) {
  SimWindow window(300, 200);
  mvImage viewer(&window, OpenImageFile);
  ViewerFields{viewer}.SetDisplaySize(300, 200);
  Fill(window.Canvas(), kMarker);
  // With nothing loaded, a draw without clearing paints nothing, but it is still counted and
  // presented.
  EXPECT_TRUE(viewer.DrawPage(false));
  EXPECT_TRUE(AllPixels(window.Canvas(), kMarker));
  EXPECT_TRUE(viewer.DrawPage(true));
  EXPECT_TRUE(AllPixels(window.Canvas(), kOpaqueWhite));
  // Both calls count as draws and both are presented. Only the clearing call counts a clear.
  EXPECT_EQ(window.draws(), 2);
  EXPECT_EQ(window.clears(), 1);
  EXPECT_EQ(window.presents(), 2);
}

// An undecodable file still gives a ready view. Opening it paints white, and refilling with the
// marker shows that a later paint repaints every pixel white as well.
TEST(DrawUndecodable, TheWindowShowsWhite) {
  HeadlessView sim(OpenImageFile, 640, 480);
  Fill(sim.window().Canvas(), kMarker);
  sim.Open(GarbageFile());
  ASSERT_TRUE(sim.view().Ready());
  EXPECT_TRUE(AllPixels(sim.window().Canvas(), kOpaqueWhite));
  Fill(sim.window().Canvas(), kMarker);
  sim.window().SendPaint();
  EXPECT_TRUE(AllPixels(sim.window().Canvas(), kOpaqueWhite));
}

}  // namespace
}  // namespace tavik::testing
