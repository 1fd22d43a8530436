// Scrolling a zoomed page with the window's bars: every request code, the
// clamps, the thumb, and the redraw without clearing.
#include <gtest/gtest.h>

#include "core/layout_math.h"
#include "core/mv_image.h"
#include "core/view_state.h"
#include "platform/codecs/codec_list.h"
#include "tests/core/core_test_util.h"
#include "tests/core/layout_test_util.h"
#include "tests/core/viewer_fields.h"
#include "tools/headless/headless_view.h"

namespace tavik::testing {
namespace {

constexpr std::int32_t kNotSet = -12345;  // a thumb position no scroll step produces

struct ScrollCase {
  const char* name;
  std::int32_t start;  // offset before the message
  std::uint32_t code;
  std::int32_t pos;
  std::int32_t offset;  // offset after it
  std::int32_t thumb;   // bar position after it; kNotSet: the bar was not touched
  int draws;            // redraws, none of them clearing
};

struct AxisCase {
  int bar;
  ScrollCase c;
};

// A page displayed 801 pixels long in a client extent of 500 along the axis under
// test, its bar shown: origin -150, offsets -152..150, thumb 0..302.
class ScrollCode : public ::testing::TestWithParam<AxisCase> {};

TEST_P(ScrollCode, MovesClampsAndRedraws) {
  const int bar = GetParam().bar;
  const ScrollCase& c = GetParam().c;
  const bool horizontal = bar == SB_HORZ;
  HeadlessView sim(OpenImageFile, horizontal ? 500 : 400, horizontal ? 400 : 500);
  sim.Open(horizontal ? PageFile(801, 100) : PageFile(100, 801));
  mvImage& v = sim.viewer();
  ZoomToNaturalSize(v);
  auto offset = [&] { return horizontal ? StateOf(v).scrollX : StateOf(v).scrollY; };
  auto other = [&] { return horizontal ? StateOf(v).scrollY : StateOf(v).scrollX; };
  ASSERT_TRUE(sim.window().bar(bar).shown);
  ASSERT_EQ(horizontal ? StateOf(v).originX : StateOf(v).originY, -150);
  ASSERT_EQ(horizontal ? sim.window().clientWidth() : sim.window().clientHeight(), 500);

  if (horizontal) {
    ViewerFields{v}.SetScroll(c.start, StateOf(v).scrollY);
  } else {
    ViewerFields{v}.SetScroll(StateOf(v).scrollX, c.start);
  }
  sim.window().SetScrollPos(bar, kNotSet, true);
  const auto layout = std::make_tuple(
      StateOf(v).originX, StateOf(v).originY, StateOf(v).displayWidth, StateOf(v).displayHeight,
      StateOf(v).zoomPercent, StateOf(v).hBarShown, StateOf(v).vBarShown, StateOf(v).hBar.nPos,
      StateOf(v).vBar.nPos, sim.window().bar(bar).max);
  const std::int32_t otherBefore = other();
  const int draws = sim.window().draws();
  const int clears = sim.window().clears();

  horizontal ? sim.window().SendHScroll(c.code, c.pos) : sim.window().SendVScroll(c.code, c.pos);
  EXPECT_EQ(offset(), c.offset);
  EXPECT_EQ(sim.window().bar(bar).pos, c.thumb);
  EXPECT_EQ(sim.window().draws() - draws, c.draws);
  EXPECT_EQ(sim.window().clears(), clears);
  EXPECT_EQ(other(), otherBefore);
  EXPECT_EQ(layout,
            std::make_tuple(StateOf(v).originX, StateOf(v).originY, StateOf(v).displayWidth,
                            StateOf(v).displayHeight, StateOf(v).zoomPercent, StateOf(v).hBarShown,
                            StateOf(v).vBarShown, StateOf(v).hBar.nPos, StateOf(v).vBar.nPos,
                            sim.window().bar(bar).max));
}

const ScrollCase kScrollCases[] = {
    {"LineTowardStart", 0, SB_LINELEFT, 0, 30, 120, 1},
    {"LineTowardEnd", 0, SB_LINERIGHT, 0, -30, 180, 1},
    {"LineAtTheStartStays", 150, SB_LINELEFT, 0, 150, 0, 1},
    {"LineAtTheEndStays", -152, SB_LINERIGHT, 0, -152, 302, 1},
    {"PageTowardStartStopsAtTheStart", 0, SB_PAGELEFT, 0, 150, 0, 1},
    {"PageTowardEndStopsAtTheEnd", -100, SB_PAGERIGHT, 0, -152, 302, 1},
    {"LineFromTheEnd", -152, SB_LINELEFT, 0, -122, 272, 1},
    {"ThumbTrack", 0, SB_THUMBTRACK, 200, -50, 200, 1},
    {"ThumbTrackToTheEnd", 0, SB_THUMBTRACK, 302, -152, 302, 1},
    {"ThumbTrackPastTheEnd", 0, SB_THUMBTRACK, 400, -152, 302, 1},
    {"ThumbTrackToTheStart", -50, SB_THUMBTRACK, 0, 150, 0, 1},
    {"ThumbTrackBeforeTheStart", 0, SB_THUMBTRACK, -5, 150, 0, 1},
    {"ThumbTrackPast16Bits", 0, SB_THUMBTRACK, 40000, -152, 302, 1},
    {"ThumbPositionRedrawsInPlace", -50, SB_THUMBPOSITION, 77, -50, kNotSet, 1},
    {"TopDoesNothing", -50, SB_TOP, 77, -50, kNotSet, 0},
    {"BottomDoesNothing", -50, SB_BOTTOM, 77, -50, kNotSet, 0},
    {"EndScrollDoesNothing", -50, SB_ENDSCROLL, 77, -50, kNotSet, 0},
    {"UnknownCodeRedrawsInPlace", -50, 9, 77, -50, kNotSet, 1},
    {"LargestCodeRedrawsInPlace", -50, 0xFFFFFFFFu, 77, -50, kNotSet, 1},
};

std::vector<AxisCase> BothAxes() {
  std::vector<AxisCase> cases;
  for (int bar : {SB_HORZ, SB_VERT})
    for (const auto& c : kScrollCases) cases.push_back({bar, c});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, ScrollCode, ::testing::ValuesIn(BothAxes()), [](const auto& row) {
  return std::string(row.param.bar == SB_HORZ ? "Horz" : "Vert") + row.param.c.name;
});

// The clamp: first up to the lower limit (client - display - origin - 1), then
// down to the upper limit |origin|, so the upper limit wins where they cross.
struct ClampCase {
  const char* name;
  std::int64_t offset;
  std::int32_t client, origin, display;
  std::int32_t clamped;
};

class ScrollClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ScrollClamp, AppliesTheLowerThenTheUpperLimit) {
  const auto& c = GetParam();
  EXPECT_EQ(ClampScrollOffset(c.offset, c.client, c.origin, c.display), c.clamped);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScrollClamp,
    ::testing::Values(ClampCase{"Inside", -10, 500, -150, 801, -10},
                      ClampCase{"BelowTheLowerLimit", -153, 500, -150, 801, -152},
                      ClampCase{"AboveTheUpperLimit", 151, 500, -150, 801, 150},
                      ClampCase{"PositiveOriginUsesItsAbsoluteValue", 500, 300, 20, 100, 20},
                      // The page is smaller than a client area that grew under it: the
                      // limits cross (199 > 0) and the upper one wins.
                      ClampCase{"CrossedLimitsUpperWins", -30, 1000, 0, 800, 0},
                      ClampCase{"CrossedLimitsFromAbove", 500, 1000, 0, 800, 0},
                      ClampCase{"PastThe32BitRange", std::int64_t{1} << 40, 800, -1073741423,
                                2147483647, 1073741423}),
    RowName());

// Through the view: a scroll message that meets crossed limits leaves the page
// at its upper limit.
TEST(ScrollClamp, TheUpperLimitWinsThroughTheView) {
  HeadlessView sim(OpenImageFile, 800, 600);
  sim.Open(PageFile(800, 600));  // fitted: 800 x 600 at (0, 0)
  mvImage& v = sim.viewer();
  ViewerFields{v}.SetBusy(true);
  sim.window().Resize(1000, 600);  // the view was busy: no re-fit
  ViewerFields{v}.SetBusy(false);
  sim.window().SendHScroll(SB_LINERIGHT, 0);
  EXPECT_EQ(StateOf(v).scrollX, 0);
  EXPECT_EQ(sim.window().bar(SB_HORZ).pos, 0);
}

// The page step is the client extent along the bar's own axis.
TEST(ScrollPage, StepsByTheClientHeightVertically) {
  HeadlessView sim(OpenImageFile, 800, 300);
  sim.Open(PageFile(100, 2000));
  mvImage& v = sim.viewer();
  ZoomToNaturalSize(v);  // 100 x 2000 in 783 x 300: origin y -850, offsets -851..850
  ASSERT_EQ(StateOf(v).originY, -850);
  ASSERT_EQ(sim.window().bar(SB_VERT).pos, 850);
  sim.window().SendVScroll(SB_PAGEDOWN, 0);
  EXPECT_EQ(StateOf(v).scrollY, -300);
  EXPECT_EQ(sim.window().bar(SB_VERT).pos, 1150);
  sim.window().SendVScroll(SB_PAGEUP, 0);
  sim.window().SendVScroll(SB_PAGEUP, 0);
  EXPECT_EQ(StateOf(v).scrollY, 300);
  EXPECT_EQ(sim.window().bar(SB_VERT).pos, 550);
}

// Client width 100, display width 151: origin -25, offsets -27..25, thumb 52..0.
TEST(ScrollThumb, RunsOverTheWholeRangeTheBarAllows) {
  HeadlessView sim(OpenImageFile, 100, 500);
  sim.Open(PageFile(151, 10));
  mvImage& v = sim.viewer();
  ZoomToNaturalSize(v);
  ASSERT_EQ(StateOf(v).originX, -25);
  EXPECT_EQ(StateOf(v).hBar.nMax, 151);
  EXPECT_EQ(StateOf(v).hBar.nPage, 100u);
  EXPECT_EQ(sim.window().bar(SB_HORZ).pos, 25);  // centred
  sim.window().SendHScroll(SB_THUMBTRACK, 52);
  EXPECT_EQ(StateOf(v).scrollX, -27);
  EXPECT_EQ(sim.window().bar(SB_HORZ).pos, 52);
  sim.window().SendHScroll(SB_THUMBTRACK, 53);
  EXPECT_EQ(StateOf(v).scrollX, -27);
  sim.window().SendHScroll(SB_THUMBTRACK, 0);
  EXPECT_EQ(StateOf(v).scrollX, 25);
  EXPECT_EQ(sim.window().bar(SB_HORZ).pos, 0);
}

// Scrolling redraws the page over what is on screen: the area around it keeps its pixels.
TEST(ScrollDraw, PaintsThePageWithoutClearing) {
  HeadlessView sim(OpenImageFile, 500, 400);
  sim.Open(SolidPagesFile(801, 100, {kRed}));
  mvImage& v = sim.viewer();
  ZoomToNaturalSize(v);  // origin (-150, 141) in 500 x 383
  ASSERT_EQ(StateOf(v).originY, 141);
  Fill(sim.window().Canvas(), kMarker);
  sim.window().SendHScroll(SB_LINERIGHT, 0);
  const Framebuffer& canvas = sim.window().Canvas();
  EXPECT_TRUE(PixelIs(canvas, 250, 190, kRed));
  EXPECT_TRUE(PixelIs(canvas, 5, 146, kRed));
  EXPECT_TRUE(PixelIs(canvas, 250, 100, kMarker));
  EXPECT_TRUE(PixelIs(canvas, 250, 300, kMarker));
}

// Scroll messages carry the thumb position in full: a page wider than 32767
// pixels follows the thumb all the way to its end.
TEST(ScrollWidePage, FollowsThumbPositionsPast16Bits) {
  const std::string path = HalvesFile(10000, 100);
  HeadlessView sim(OpenImageFile, 800, 600);
  sim.Open(path);  // fitted: 800 x 8, 8 percent
  ASSERT_EQ(StateOf(sim.viewer()).zoomPercent, 8.0);
  for (int i = 0; i < 47; ++i) sim.view().Run(ViewCommand::ZoomIn);
  mvImage& v = sim.viewer();
  ASSERT_EQ(StateOf(v).displayWidth, 47800);
  ASSERT_EQ(StateOf(v).originX, -23500);
  const std::int32_t pageRow = StateOf(v).originY + StateOf(v).displayHeight / 2;

  sim.window().SendHScroll(SB_THUMBTRACK, 40000);
  EXPECT_EQ(StateOf(v).originX + StateOf(v).scrollX, -40000);
  EXPECT_EQ(sim.window().bar(SB_HORZ).pos, 40000);
  EXPECT_TRUE(PixelIs(sim.window().Canvas(), 400, pageRow, kRed));

  sim.window().SendHScroll(SB_THUMBTRACK, 47001);  // the bar's last position
  EXPECT_EQ(StateOf(v).originX + StateOf(v).scrollX, -47001);
  EXPECT_EQ(sim.window().bar(SB_HORZ).pos, 47001);
  EXPECT_EQ(StateOf(v).originX + StateOf(v).scrollX + StateOf(v).displayWidth, 799);

  sim.window().SendHScroll(SB_THUMBTRACK, 65536 + 100);  // past the end, not wrapped
  EXPECT_EQ(sim.window().bar(SB_HORZ).pos, 47001);

  sim.window().SendHScroll(SB_THUMBTRACK, 100);
  EXPECT_EQ(sim.window().bar(SB_HORZ).pos, 100);
  EXPECT_TRUE(PixelIs(sim.window().Canvas(), 400, pageRow, kBlue));
}

}  // namespace
}  // namespace tavik::testing
