// Fit width and reading with the space bar.
#include <gtest/gtest.h>

#include <vector>

#include "core/layout_math.h"
#include "core/view_state.h"
#include "platform/codecs/codec_list.h"
#include "tests/core/core_test_util.h"
#include "tools/headless/headless_view.h"

namespace tavik::testing {
namespace {

// Fit width in a 400 x 300 window with 17-pixel bars: the page's width fills
// the client width, less the vertical bar when the page is then taller than
// the window; the top of the page is shown; Zoom In goes on from that percent.
struct WidthCase {
  const char* name;
  std::uint32_t width, height;
  float xDpi, yDpi;
  std::int32_t displayWidth;
  bool vBar;
};

class FitWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(FitWidth, FillsTheClientWidthWithTheTopShown) {
  const auto& c = GetParam();
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(PageFile(c.width, c.height, c.xDpi, c.yDpi));
  sim.view().Run(ViewCommand::ZoomIn);  // from a zoom, scrolled down where it can be
  sim.view().Run(ViewCommand::ScrollVert, CommandArgument::Scroll(SB_PAGEDOWN));
  const int draws = sim.window().draws();
  sim.view().Run(ViewCommand::FitWidth);
  const ViewState s = sim.view().State();
  EXPECT_TRUE(s.zoomed);
  EXPECT_EQ(sim.window().draws() - draws, 1);
  EXPECT_EQ(s.displayWidth, c.displayWidth);
  EXPECT_EQ(s.displayWidth, s.clientWidth);
  EXPECT_EQ(ZoomedExtent(s.pageWidth, s.zoomPercent), s.displayWidth);
  EXPECT_FALSE(s.hBarShown);
  EXPECT_EQ(s.vBarShown, c.vBar);
  EXPECT_EQ(s.DisplayLeft(), 0);
  if (c.vBar) {
    EXPECT_EQ(s.DisplayTop(), 0);  // the top of the page at the top of the window
    EXPECT_EQ(sim.window().bar(SB_VERT).pos, 0);
  }
  const double percent = s.zoomPercent;
  sim.view().Run(ViewCommand::ZoomIn);
  EXPECT_DOUBLE_EQ(sim.view().State().zoomPercent, percent + 10);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FitWidth,
    ::testing::Values(
        // A portrait page: taller than the window at the full width, so the bar's width is left.
        WidthCase{"PortraitLeavesTheBar", 850, 1100, 72, 72, 383, true},
        // A landscape page that fits in height at the full width: no bar.
        WidthCase{"WideNeedsNoBar", 1000, 200, 72, 72, 400, false},
        // A width that does not divide evenly: the percent is nudged up to the exact width.
        WidthCase{"OddWidthExact", 777, 3000, 72, 72, 383, true},
        // A fax page: the corrected width fills the window.
        WidthCase{"FaxPageCorrected", 1728, 1100, 204, 98, 383, true},
        // A small page grows to the width.
        WidthCase{"SmallPageGrows", 100, 50, 72, 72, 400, false}),
    RowName());

// Space reads on: down a window's height while the page goes on below, then
// the next page from its top; Shift+Space back the same way. Three pages of
// 400 x 1000 at fit width in a 400 x 300 window.
TEST(Reading, SpaceReadsDownThePageAndOnIntoTheNext) {
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(PagesFile({{400, 1000}, {400, 1000}, {400, 1000}}));
  sim.view().Run(ViewCommand::FitWidth);
  auto top = [&] { return sim.view().State().DisplayTop(); };
  auto page = [&] { return sim.view().State().page; };
  ASSERT_EQ(top(), 0);
  std::vector<std::int32_t> tops;
  while (page() == 0) {
    tops.push_back(top());
    sim.view().Run(ViewCommand::ReadForward);
  }
  // 1000 * 383 / 400 = 957 display pixels in a client area 300 high (no
  // horizontal bar): steps of 300, the last stopping with the bottom in view.
  EXPECT_EQ(tops, (std::vector<std::int32_t>{0, -300, -600, -658}));
  EXPECT_EQ(page(), 1u);
  EXPECT_EQ(top(), 0);
  EXPECT_EQ(sim.window().bar(SB_VERT).pos, 0);
  sim.view().Run(ViewCommand::ReadBack);  // at the top: the previous page, from its bottom
  EXPECT_EQ(page(), 0u);
  EXPECT_EQ(top(), -658);
  EXPECT_EQ(sim.window().bar(SB_VERT).pos, 658);
  sim.view().Run(ViewCommand::ReadBack);
  EXPECT_EQ(top(), -358);
  EXPECT_EQ(page(), 0u);
}

TEST(Reading, FittedPagesTurnAndTheEndsStay) {
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(PagesFile({{40, 30}, {40, 30}}));
  const int draws = sim.window().draws();
  sim.view().Run(ViewCommand::ReadBack);  // the first page's top: nothing before it
  EXPECT_EQ(sim.view().State().page, 0u);
  EXPECT_EQ(sim.window().draws(), draws);
  sim.view().Run(ViewCommand::ReadForward);
  EXPECT_EQ(sim.view().State().page, 1u);
  EXPECT_FALSE(sim.view().State().zoomed);
  const int turned = sim.window().draws();
  sim.view().Run(ViewCommand::ReadForward);  // the last page's bottom: nothing after it
  EXPECT_EQ(sim.view().State().page, 1u);
  EXPECT_EQ(sim.window().draws(), turned);
  sim.view().Run(ViewCommand::ReadBack);
  EXPECT_EQ(sim.view().State().page, 0u);
}

}  // namespace
}  // namespace tavik::testing
