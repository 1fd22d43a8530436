// Laying the page out again after the window changed size, fitted or zoomed.
#include <gtest/gtest.h>

#include "core/mv_image.h"
#include "core/view_state.h"
#include "platform/codecs/codec_list.h"
#include "tests/core/core_test_util.h"
#include "tests/core/layout_test_util.h"
#include "tests/core/viewer_fields.h"
#include "tools/headless/headless_view.h"

namespace tavik::testing {
namespace {

struct RefitCase {
  const char* name;
  std::int32_t fromWidth, fromHeight;  // client area when the file was opened
  std::int32_t toWidth, toHeight;      // client area after the resize
  std::uint32_t pageWidth, pageHeight;
  std::int32_t originX, originY, width, height;
};

class ResizeFitted : public ::testing::TestWithParam<RefitCase> {};

TEST_P(ResizeFitted, FitsAgainAndKeepsThePercent) {
  const auto& c = GetParam();
  HeadlessView sim(OpenImageFile, c.fromWidth, c.fromHeight);
  sim.Open(PageFile(c.pageWidth, c.pageHeight));
  mvImage& v = sim.viewer();
  const double percent = StateOf(v).zoomPercent;
  ViewerFields{v}.SetScroll(7,
                            -7);  // a fitted view is never scrolled; the re-fit zeroes them anyway
  const int draws = sim.window().draws();
  const int clears = sim.window().clears();

  sim.window().Resize(c.toWidth, c.toHeight);
  EXPECT_EQ(StateOf(v).originX, c.originX);
  EXPECT_EQ(StateOf(v).originY, c.originY);
  EXPECT_EQ(StateOf(v).displayWidth, c.width);
  EXPECT_EQ(StateOf(v).displayHeight, c.height);
  EXPECT_EQ(StateOf(v).scrollX, 0);
  EXPECT_EQ(StateOf(v).scrollY, 0);
  EXPECT_EQ(StateOf(v).zoomPercent, percent);
  EXPECT_FALSE(StateOf(v).zoomed);
  EXPECT_FALSE(StateOf(v).busy);
  EXPECT_FALSE(sim.window().bar(SB_HORZ).shown);
  EXPECT_FALSE(sim.window().bar(SB_VERT).shown);
  EXPECT_EQ(sim.window().draws(), draws + 1);
  EXPECT_EQ(sim.window().clears(), clears + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResizeFitted,
    ::testing::Values(RefitCase{"WidthLimits", 400, 400, 800, 600, 1000, 500, 0, 100, 800, 400},
                      RefitCase{"HalvingTruncates", 400, 400, 801, 600, 300, 400, 175, 0, 450, 600},
                      RefitCase{"Grown", 800, 300, 800, 900, 300, 600, 175, 0, 450, 900},
                      RefitCase{"Shrunk", 800, 600, 200, 600, 850, 1100, 0, 171, 200, 258},
                      RefitCase{"Minimised", 800, 600, 0, 0, 850, 1100, 0, 0, 0, 0}),
    RowName());

// After growing, the percent still says what the last fit gave, and the next
// zoom step starts from there.
TEST(ResizeFitted, NextZoomStepsFromTheLastFitsPercent) {
  HeadlessView sim(OpenImageFile, 800, 300);
  sim.Open(PageFile(300, 600));
  ASSERT_EQ(StateOf(sim.viewer()).zoomPercent, 50.0);
  sim.window().Resize(800, 900);
  EXPECT_EQ(StateOf(sim.viewer()).displayHeight, 900);
  EXPECT_EQ(StateOf(sim.viewer()).zoomPercent, 50.0);
  sim.view().Run(ViewCommand::ZoomIn);
  EXPECT_EQ(StateOf(sim.viewer()).zoomPercent, 60.0);
  EXPECT_EQ(StateOf(sim.viewer()).displayHeight, 360);
}

// A size message that finds the viewer busy, or not ready, changes nothing and draws nothing.
TEST(ResizeGuard, ABusyViewerIgnoresTheSizeMessage) {
  HeadlessView sim(OpenImageFile, 800, 600);
  sim.Open(PageFile(850, 1100));
  mvImage& v = sim.viewer();
  const auto before =
      std::make_tuple(StateOf(v).originX, StateOf(v).originY, StateOf(v).displayWidth,
                      StateOf(v).displayHeight, StateOf(v).pageWidth, StateOf(v).pageHeight);
  const int draws = sim.window().draws();
  ViewerFields{v}.SetBusy(true);
  sim.window().Resize(400, 300);
  EXPECT_EQ(sim.sizeMessagesWhileBusy(), 1);
  EXPECT_TRUE(StateOf(v).busy);
  EXPECT_EQ(sim.window().draws(), draws);
  EXPECT_EQ(before,
            std::make_tuple(StateOf(v).originX, StateOf(v).originY, StateOf(v).displayWidth,
                            StateOf(v).displayHeight, StateOf(v).pageWidth, StateOf(v).pageHeight));
  ViewerFields{v}.SetBusy(false);
  sim.window().Resize(800, 300);
  EXPECT_EQ(sim.window().draws(), draws + 1);
  EXPECT_EQ(StateOf(v).displayHeight, 300);
}

TEST(ResizeGuard, NothingHappensBeforeAFileIsLoaded) {
  HeadlessView sim(OpenImageFile, 800, 600);
  sim.window().Resize(400, 300);  // before the initial update
  sim.Open("");                   // a viewer that has loaded nothing
  sim.window().Resize(500, 300);
  EXPECT_EQ(sim.sizeMessages(), 2);
  EXPECT_EQ(sim.window().draws(), 0);
  // The viewer's own guard holds when it is called directly, too.
  sim.viewer().OnResize();
  EXPECT_EQ(sim.window().draws(), 0);
}

// A zoomed view keeps its percent and lays the page out with the bars.
class ResizeZoomed : public ::testing::Test {
 protected:
  // A 400 x 300 page at 200 percent: 800 x 600 in a 500 x 400 window.
  void SetUp() override {
    sim.Open(PageFile(400, 300));
    ViewerFields{sim.viewer()}.SetZoomPercent(190.0);
    sim.view().Run(ViewCommand::ZoomIn);
    ASSERT_TRUE(StateOf(v()).hBarShown);
    ASSERT_TRUE(StateOf(v()).vBarShown);
  }
  mvImage& v() { return sim.viewer(); }
  HeadlessView sim{OpenImageFile, 500, 400};
};

TEST_F(ResizeZoomed, ABarThatIsNoLongerNeededGoesAndComesBackCentred) {
  sim.window().SendHScroll(SB_LINERIGHT, 0);
  sim.window().SendVScroll(SB_LINEDOWN, 0);
  ASSERT_NE(StateOf(v()).scrollX, 0);
  ASSERT_NE(StateOf(v()).scrollY, 0);
  const std::int32_t scrollY = StateOf(v()).scrollY;

  sim.window().Resize(900, 400);  // wide enough for the page: the horizontal bar goes
  EXPECT_FALSE(StateOf(v()).hBarShown);
  EXPECT_FALSE(sim.window().bar(SB_HORZ).shown);
  EXPECT_EQ(StateOf(v()).scrollX, 0);
  EXPECT_EQ(StateOf(v()).originX, (883 - 800) / 2);
  EXPECT_TRUE(StateOf(v()).vBarShown);
  EXPECT_EQ(StateOf(v()).scrollY, scrollY);
  EXPECT_EQ(StateOf(v()).zoomPercent, 200.0);
  EXPECT_TRUE(StateOf(v()).zoomed);
  ExpectSettled(sim.window(), v());

  sim.window().Resize(500, 400);  // narrower again: the bar is back, the page centred
  EXPECT_TRUE(StateOf(v()).hBarShown);
  EXPECT_EQ(StateOf(v()).scrollX, 0);
  EXPECT_EQ(StateOf(v()).originX, -158);
  EXPECT_EQ(sim.window().bar(SB_HORZ).pos, 158);
  ExpectSettled(sim.window(), v());
}

TEST_F(ResizeZoomed, AnOffsetThatStillFitsStaysAndOneThatDoesNotMovesToTheNearerBound) {
  // In 483 x 383: origin (-158, -108); bounds -160..158 and -110..108.
  sim.window().SendHScroll(SB_THUMBTRACK, 100000);  // far end: offset -160
  sim.window().SendVScroll(SB_THUMBTRACK, 0);       // start: offset 108
  ASSERT_EQ(StateOf(v()).scrollX, -160);
  ASSERT_EQ(StateOf(v()).scrollY, 108);

  sim.window().Resize(460, 420);  // 443 x 403: origin (-178, -98); bounds -180..178, -100..98
  EXPECT_EQ(StateOf(v()).scrollX, -160);
  EXPECT_EQ(StateOf(v()).scrollY, 98);
  ExpectSettled(sim.window(), v());

  sim.window().Resize(700, 420);  // 683 x 403: origin (-58, -98); bounds -60..58
  EXPECT_EQ(StateOf(v()).scrollX, -60);
  EXPECT_EQ(StateOf(v()).scrollY, 98);
  ExpectSettled(sim.window(), v());
}

TEST_F(ResizeZoomed, TheBarsSizeMessagesMeetTheBusyGuard) {
  const int draws = sim.window().draws();
  const int sizes = sim.sizeMessages();
  const int whileBusy = sim.sizeMessagesWhileBusy();
  sim.window().Resize(1000, 1000);  // both bars go
  EXPECT_FALSE(StateOf(v()).hBarShown);
  EXPECT_FALSE(StateOf(v()).vBarShown);
  // One message from the user's resize, one per hidden bar during the layout.
  EXPECT_EQ(sim.sizeMessages() - sizes, 3);
  EXPECT_EQ(sim.sizeMessagesWhileBusy() - whileBusy, 2);
  EXPECT_EQ(sim.window().draws(), draws + 1);
  EXPECT_FALSE(StateOf(v()).busy);
}

}  // namespace
}  // namespace tavik::testing
