// Zoom steps and the scroll-bar settle loop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "core/layout_math.h"
#include "core/mv_image.h"
#include "core/view_state.h"
#include "platform/codecs/codec_list.h"
#include "tests/core/core_test_util.h"
#include "tests/core/layout_test_util.h"
#include "tests/core/viewer_fields.h"
#include "tests/support/stub_codec.h"
#include "tools/headless/headless_view.h"

namespace tavik::testing {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct StepCase {
  const char* name;
  double start;
  bool in;
  int steps;
  double percent;
};

class ZoomSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(ZoomSteps, MoveTenPointsInsideTheBoundsAndAlwaysRelayout) {
  const auto& c = GetParam();
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(PageFile(100, 80));
  mvImage& v = sim.viewer();
  ViewerFields{v}.SetZoomPercent(c.start);
  const int draws = sim.window().draws();
  for (int i = 0; i < c.steps; ++i)
    c.in ? sim.view().Run(ViewCommand::ZoomIn) : sim.view().Run(ViewCommand::ZoomOut);
  EXPECT_DOUBLE_EQ(StateOf(v).zoomPercent, c.percent);
  EXPECT_TRUE(StateOf(v).zoomed);
  EXPECT_FALSE(StateOf(v).busy);
  EXPECT_EQ(sim.window().draws() - draws, c.steps);
  EXPECT_EQ(StateOf(v).displayWidth, ZoomedExtent(100, c.percent));
  EXPECT_EQ(StateOf(v).displayHeight, ZoomedExtent(80, c.percent));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZoomSteps,
    ::testing::Values(StepCase{"InFrom100Reaches490", 100.0, true, 39, 490.0},
                      StepCase{"InPast490Stays", 100.0, true, 45, 490.0},
                      StepCase{"AtTheUpperBoundStays", 490.0, true, 1, 490.0},
                      StepCase{"InBelowTheBound", 485.0, true, 1, 495.0},
                      StepCase{"InStopsStrictlyBelow500", 490.5, true, 1, 490.5},
                      StepCase{"OutFrom100Reaches20", 100.0, false, 8, 20.0},
                      StepCase{"OutPast20Stays", 100.0, false, 12, 20.0},
                      StepCase{"AtTheLowerBoundStays", 20.0, false, 1, 20.0},
                      StepCase{"FittedPercentIn", 27.5, true, 1, 37.5},
                      StepCase{"FittedPercentOut", 27.5, false, 1, 17.5},
                      StepCase{"FittedPercentStopsAbove10", 17.5, false, 3, 17.5},
                      StepCase{"OutJustAboveTheBound", 20.5, false, 1, 10.5}),
    RowName());

TEST(ZoomFromAFit, StepsFromTheFittedPercent) {
  // 660 * 100 / 2400 = 27.5 percent.
  HeadlessView sim(OpenImageFile, 800, 660);
  sim.Open(PageFile(100, 2400));
  mvImage& v = sim.viewer();
  ASSERT_EQ(StateOf(v).zoomPercent, 27.5);
  sim.view().Run(ViewCommand::ZoomIn);
  EXPECT_EQ(StateOf(v).zoomPercent, 37.5);
  EXPECT_EQ(StateOf(v).displayHeight, 900);
  EXPECT_EQ(StateOf(v).displayWidth, 37);
  sim.view().Run(ViewCommand::ZoomOut);
  sim.view().Run(ViewCommand::ZoomOut);
  EXPECT_EQ(StateOf(v).zoomPercent, 17.5);
  sim.view().Run(ViewCommand::ZoomOut);
  EXPECT_EQ(StateOf(v).zoomPercent, 17.5);
  EXPECT_EQ(StateOf(v).displayHeight, 420);
}

struct ExtentCase {
  std::int32_t natural;
  double percent;
  std::int32_t extent;
};

class ZoomedExtentTable : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(ZoomedExtentTable, TruncatesTowardZero) {
  EXPECT_EQ(ZoomedExtent(GetParam().natural, GetParam().percent), GetParam().extent);
}

INSTANTIATE_TEST_SUITE_P(Table, ZoomedExtentTable,
                         ::testing::Values(ExtentCase{333, 110.0, 366}, ExtentCase{1, 50.0, 0},
                                           ExtentCase{1000, 27.5, 275}, ExtentCase{3, 33.3, 0},
                                           ExtentCase{0, 490.0, 0}, ExtentCase{kMax, 490.0, kMax},
                                           ExtentCase{kMax, 10.5, 225485782}));

// The settle loop on an 800 x 600 client area with 17-pixel bars, from a given
// start state of the bars. Each row is one display size.
struct LayoutCase {
  const char* name;
  std::uint32_t width, height;  // display size (the page at 100 percent)
  bool startH, startV;          // bars shown before the layout
  bool endH, endV;              // bars shown after it
  int passes;
};

class SettleLoop : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SettleLoop, EndsSettledInTheExpectedState) {
  const auto& c = GetParam();
  HeadlessView sim(OpenImageFile, 800, 600);
  CountingWindow counting(sim.window());
  sim.view().InitialUpdate(&counting, PageFile(c.width, c.height));
  mvImage& v = sim.viewer();
  SetBars(sim.window(), v, c.startH, c.startV);
  const int draws = sim.window().draws();
  const int sizes = sim.sizeMessages();
  const int sizesWhileBusy = sim.sizeMessagesWhileBusy();
  counting.clientReads = 0;

  ZoomToNaturalSize(v);
  EXPECT_EQ(StateOf(v).displayWidth, static_cast<std::int32_t>(c.width));
  EXPECT_EQ(StateOf(v).displayHeight, static_cast<std::int32_t>(c.height));
  EXPECT_EQ(StateOf(v).hBarShown, c.endH);
  EXPECT_EQ(StateOf(v).vBarShown, c.endV);
  EXPECT_EQ(counting.clientReads, c.passes);
  ExpectSettled(sim.window(), v);
  // Every size message the bars sent met the busy viewer; one draw at the end.
  EXPECT_EQ(sim.sizeMessages() - sizes, sim.sizeMessagesWhileBusy() - sizesWhileBusy);
  EXPECT_EQ(sim.window().draws(), draws + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettleLoop,
    ::testing::Values(
        LayoutCase{"Smaller", 400, 300, false, false, false, false, 1},
        LayoutCase{"SameSize", 800, 600, false, false, false, false, 1},
        LayoutCase{"OnePixelWider", 801, 300, false, false, true, false, 2},
        LayoutCase{"OnePixelTaller", 300, 601, false, false, false, true, 2},
        LayoutCase{"Larger", 1000, 1000, false, false, true, true, 3},
        LayoutCase{"WiderThenTallerOnceNarrowed", 801, 590, false, false, true, true, 3},
        LayoutCase{"LargerHidesNothingShown", 1000, 1000, true, true, true, true, 1},
        LayoutCase{"SmallerHidesBoth", 400, 300, true, true, false, false, 3},
        // 790 x 590 fits only with both bars hidden (783 < 790 <= 800, 583 < 590 <= 600):
        // the result depends on the start state.
        LayoutCase{"FitsOnlyBareFromNeither", 790, 590, false, false, false, false, 1},
        LayoutCase{"FitsOnlyBareFromBoth", 790, 590, true, true, true, true, 1},
        LayoutCase{"FitsOnlyBareFromHorizontal", 790, 590, true, false, false, false, 2},
        LayoutCase{"FitsOnlyBareFromVertical", 790, 590, false, true, true, true, 2},
        // The horizontal bar comes and goes again as the vertical one leaves.
        LayoutCase{"HorizontalTogglesTwice", 790, 300, false, true, false, false, 4},
        LayoutCase{"ExactlyTheNarrowedArea", 783, 583, true, true, false, false, 3}),
    RowName());

// The bar calls of a layout, in order: a shown bar gets its record, range,
// position and show on every pass; a hidden one only its hide.
TEST(SettleLoopCalls, ShowEachBarWithRecordRangePositionThenShow) {
  HeadlessView sim(OpenImageFile, 800, 600);
  CountingWindow counting(sim.window());
  sim.view().InitialUpdate(&counting, PageFile(1000, 300));
  counting.calls.clear();
  ZoomToNaturalSize(sim.viewer());  // 1000 x 300: origin x -100, thumb 100
  EXPECT_EQ(counting.calls, (std::vector<std::string>{
                                // pass 1: the horizontal bar appears, a new pass starts
                                "info H", "range H 0 1000", "pos H 100", "show H 1",
                                // pass 2: the same calls again, then the vertical bar
                                "info H", "range H 0 1000", "pos H 100", "show H 1", "show V 0"}));
}

TEST(FitToWindowCalls, HideTheVerticalBarThenTheHorizontal) {
  HeadlessView sim(OpenImageFile, 800, 600);
  CountingWindow counting(sim.window());
  sim.view().InitialUpdate(&counting, PageFile(1000, 300));
  counting.calls.clear();
  sim.viewer().FitToWindow();
  EXPECT_EQ(counting.calls, (std::vector<std::string>{"show V 0", "show H 0"}));
}

// Every start state against display sizes on both sides of each threshold,
// with two bar thicknesses: a layout always settles within four passes, well
// inside the loop's pass limit, and ends in a state a further pass keeps.
TEST(SettleLoopSweep, SettlesWithinFourPassesFromEveryStartState) {
  StubScript script;
  script.info = {.width = 790, .height = 590, .xDpi = 72.f, .yDpi = 72.f};
  auto log = std::make_shared<StubLog>();
  for (std::int32_t thickness : {17, 40}) {
    HeadlessView sim(StubOpener(script, log), 100, 100, thickness, thickness);
    CountingWindow counting(sim.window());
    sim.view().InitialUpdate(&counting, "stub");
    mvImage& v = sim.viewer();
    ZoomToNaturalSize(v);
    int maxPasses = 0;
    for (std::int32_t w : {789, 790, 791, 789 + thickness, 790 + thickness, 791 + thickness}) {
      for (std::int32_t h : {589, 590, 591, 589 + thickness, 590 + thickness, 591 + thickness}) {
        for (int state = 0; state < 4; ++state) {
          SCOPED_TRACE(::testing::Message() << "client " << w << "x" << h << " bars " << state
                                            << " thickness " << thickness);
          ViewerFields{v}.SetBusy(true);
          sim.window().Resize(w, h);
          ViewerFields{v}.SetBusy(false);
          SetBars(sim.window(), v, (state & 1) != 0, (state & 2) != 0);
          counting.clientReads = 0;
          sim.view().Size();
          maxPasses = std::max(maxPasses, counting.clientReads);
          EXPECT_LE(counting.clientReads, 4);
          ExpectSettled(sim.window(), v);
        }
      }
    }
    EXPECT_EQ(maxPasses, 4);
  }
}

// A window whose client area changes under the loop for reasons of its own:
// showing the horizontal bar widens it, hiding it narrows it, so no state ever
// settles. The loop stops anyway and its flag still matches the window.
class FlipFlopWindow final : public Window {
 public:
  void SetMessageTarget(WindowMessages*) override {}
  bool GetClientRect(RECT* rect) const override {
    ++clientReads;
    *rect = RECT{0, 0, hShown ? 600 : 500, 400};
    return true;
  }
  bool ShowScrollBar(int bar, bool show) override {
    if (bar == SB_HORZ) hShown = show;
    return true;
  }
  int SetScrollInfo(int, const SCROLLINFO&, bool) override { return 0; }
  bool SetScrollRange(int, std::int32_t, std::int32_t, bool) override { return true; }
  std::int32_t SetScrollPos(int, std::int32_t, bool) override { return 0; }
  Framebuffer& Canvas() override { return canvas; }
  void Present() override {}

  bool hShown = false;
  mutable int clientReads = 0;
  Framebuffer canvas{600, 400};
};

TEST(SettleLoopLimit, StopsOnAWindowThatNeverSettles) {
  StubScript script;
  script.info = {.width = 550, .height = 100, .xDpi = 72.f, .yDpi = 72.f};
  FlipFlopWindow window;
  mvImage viewer(&window, StubOpener(script, std::make_shared<StubLog>()));
  viewer.LoadFile("stub");
  ZoomToNaturalSize(viewer);  // returns: the test would hang without a limit
  EXPECT_GT(window.clientReads, 4);
  EXPECT_LE(window.clientReads, 1000);
  EXPECT_EQ(StateOf(viewer).hBarShown, window.hShown);
  EXPECT_FALSE(StateOf(viewer).busy);
}

// A zoom step keeps the offsets where they still fit and moves them to the nearer
// bound where they do not.
TEST(ZoomWhileScrolled, KeepsOrClampsTheOffsets) {
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(PageFile(400, 300));
  mvImage& v = sim.viewer();
  ViewerFields{v}.SetZoomPercent(190.0);
  sim.view().Run(ViewCommand::ZoomIn);  // 800 x 600 in 383 x 283: origin (-208, -158)
  ASSERT_EQ(StateOf(v).originX, -208);
  ASSERT_EQ(StateOf(v).originY, -158);
  sim.window().SendHScroll(SB_THUMBTRACK, 100000);   // to the lower bound, -210
  sim.window().SendVScroll(SB_THUMBTRACK, -100000);  // to the upper bound, 158
  ASSERT_EQ(StateOf(v).scrollX, -210);
  ASSERT_EQ(StateOf(v).scrollY, 158);

  sim.view().Run(
      ViewCommand::ZoomOut);  // 760 x 570: origin (-188, -143), bounds -190..188 and -145..143
  EXPECT_EQ(StateOf(v).scrollX, -190);
  EXPECT_EQ(StateOf(v).scrollY, 143);
  ExpectSettled(sim.window(), v);

  sim.view().Run(ViewCommand::ZoomIn);  // back to 800 x 600: both offsets fit and stay
  EXPECT_EQ(StateOf(v).scrollX, -190);
  EXPECT_EQ(StateOf(v).scrollY, 143);
  EXPECT_EQ(sim.window().bar(SB_HORZ).pos, 398);
  EXPECT_EQ(sim.window().bar(SB_VERT).pos, 15);
  ExpectSettled(sim.window(), v);
}

// A zoom step that leaves the page no larger than the client area along one axis
// hides that bar, zeroes that offset and centres that axis only.
TEST(ZoomOutOfOneBar, RecentresOnlyThatAxis) {
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(PageFile(800, 300));  // fitted at 50 percent
  for (int i = 0; i < 5; ++i) sim.view().Run(ViewCommand::ZoomIn);
  mvImage& v = sim.viewer();
  ASSERT_EQ(StateOf(v).zoomPercent, 100.0);
  ASSERT_TRUE(StateOf(v).hBarShown);
  ASSERT_TRUE(StateOf(v).vBarShown);
  sim.window().SendHScroll(SB_LINERIGHT, 0);
  sim.window().SendVScroll(SB_LINERIGHT, 0);
  ASSERT_EQ(StateOf(v).scrollX, -30);
  ASSERT_NE(StateOf(v).scrollY, 0);

  sim.view().Run(
      ViewCommand::ZoomOut);  // 720 x 270: the vertical bar goes, the horizontal one stays
  EXPECT_FALSE(StateOf(v).vBarShown);
  EXPECT_EQ(StateOf(v).scrollY, 0);
  EXPECT_EQ(StateOf(v).originY, 6);
  EXPECT_TRUE(StateOf(v).hBarShown);
  EXPECT_EQ(StateOf(v).scrollX, -30);
  EXPECT_EQ(StateOf(v).originX, -160);
  EXPECT_EQ(sim.window().bar(SB_HORZ).pos, 190);
  ExpectSettled(sim.window(), v);
}

// A hidden bar's record keeps what it was last shown with.
TEST(ZoomHiddenBar, KeepsItsLastRecord) {
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(PageFile(400, 300));
  mvImage& v = sim.viewer();
  sim.view().Run(ViewCommand::ZoomIn);
  ASSERT_TRUE(StateOf(v).hBarShown);
  const SCROLLINFO shown = StateOf(v).hBar;
  ViewerFields{v}.SetZoomPercent(60.0);
  sim.view().Run(ViewCommand::ZoomIn);
  ASSERT_FALSE(StateOf(v).hBarShown);
  EXPECT_EQ(StateOf(v).hBar.nMax, shown.nMax);
  EXPECT_EQ(StateOf(v).hBar.nPage, shown.nPage);
  EXPECT_EQ(StateOf(v).hBar.nPos, shown.nPos);
}

// A page that shrinks to 0 pixels needs no bar and sits in the client area's middle.
TEST(ZoomToNothing, NeedsNoBar) {
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(PageFile(5, 3));
  mvImage& v = sim.viewer();
  ViewerFields{v}.SetZoomPercent(30.0);
  sim.view().Run(ViewCommand::ZoomOut);  // 20 percent: 1 x 0
  EXPECT_EQ(StateOf(v).displayWidth, 1);
  EXPECT_EQ(StateOf(v).displayHeight, 0);
  EXPECT_EQ(StateOf(v).originX, 199);
  EXPECT_EQ(StateOf(v).originY, 150);
  ExpectSettled(sim.window(), v);
}

// Actual size: exactly 100 percent of the corrected size from any state, laid
// out as a zoom step (zoomed, bars settled, one redraw), and the zoom steps
// then go on from 100.
struct ActualCase {
  const char* name;
  std::uint32_t width, height;  // stored page pixels
  float xDpi, yDpi;
  int stepsBefore;  // zoom steps in (+) or out (-) from the fit first
  std::int32_t displayWidth, displayHeight;
  bool hBar, vBar;
};

class ActualSize : public ::testing::TestWithParam<ActualCase> {};

TEST_P(ActualSize, ShowsThePageAtOneHundredPercent) {
  const auto& c = GetParam();
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(PageFile(c.width, c.height, c.xDpi, c.yDpi));
  for (int i = 0; i < std::abs(c.stepsBefore); ++i)
    sim.view().Run(c.stepsBefore > 0 ? ViewCommand::ZoomIn : ViewCommand::ZoomOut);
  const int draws = sim.window().draws();
  sim.view().Run(ViewCommand::ActualSize);
  ViewState s = sim.view().State();
  EXPECT_DOUBLE_EQ(s.zoomPercent, 100.0);
  EXPECT_TRUE(s.zoomed);
  EXPECT_FALSE(s.busy);
  EXPECT_EQ(sim.window().draws() - draws, 1);
  EXPECT_EQ(s.displayWidth, c.displayWidth);
  EXPECT_EQ(s.displayHeight, c.displayHeight);
  EXPECT_EQ(s.hBarShown, c.hBar);
  EXPECT_EQ(s.vBarShown, c.vBar);
  EXPECT_EQ(sim.window().bar(SB_HORZ).shown, c.hBar);
  EXPECT_EQ(sim.window().bar(SB_VERT).shown, c.vBar);
  if (!c.hBar) {
    EXPECT_EQ(s.originX, (s.clientWidth - s.displayWidth) / 2);
  }
  sim.view().Run(ViewCommand::ZoomIn);
  EXPECT_DOUBLE_EQ(sim.view().State().zoomPercent, 110.0);
  sim.view().Run(ViewCommand::ActualSize);
  sim.view().Run(ViewCommand::ZoomOut);
  EXPECT_DOUBLE_EQ(sim.view().State().zoomPercent, 90.0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ActualSize,
    ::testing::Values(
        // Smaller than the window: fitted at 375%, shown at its own size, centred.
        ActualCase{"SmallPageShrinks", 100, 80, 72, 72, 0, 100, 80, false, false},
        // Larger: fitted at 50%, shown at 100% with both bars.
        ActualCase{"LargePageGrows", 800, 600, 72, 72, 0, 800, 600, true, true},
        // Taller than the window, narrower than it: only the vertical bar.
        ActualCase{"TallPageOneBar", 200, 900, 72, 72, 0, 200, 900, false, true},
        // A fax page at 204 x 98 dpi: 100% of the corrected size, not the stored one.
        ActualCase{"FaxPageCorrected", 1728, 1100, 204, 98, 0, 830, 1100, true, true},
        // From a zoom in and a zoom out, the same.
        ActualCase{"FromZoomedIn", 800, 600, 72, 72, 3, 800, 600, true, true},
        ActualCase{"FromZoomedOut", 100, 80, 72, 72, -2, 100, 80, false, false}),
    RowName());

}  // namespace
}  // namespace tavik::testing
