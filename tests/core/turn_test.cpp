// Quarter turns of a page: the corrected size exchanged on odd turns, the page
// laid out by the page-change rule, turns kept per page while the file stays
// open, and the picture drawn turned from what was decoded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/page_turns.h"
#include "core/view_state.h"
#include "platform/codecs/codec_list.h"
#include "tests/core/core_test_util.h"
#include "tests/support/decode_watch.h"
#include "tools/headless/headless_view.h"

namespace tavik::testing {
namespace {

TEST(PageTurns, CountsQuartersPerPageAndFromAPageOn) {
  PageTurns turns;
  turns.Turn(2, 1);
  turns.Turn(2, 1);
  turns.TurnFrom(3, -1);
  turns.Turn(5, 1);
  turns.TurnFrom(1000000000u, 2);
  const std::vector<std::pair<std::uint32_t, int>> expected = {
      {0, 0}, {2, 2}, {3, 3}, {4, 3}, {5, 0}, {999999999u, 3}, {1000000000u, 1}, {4294967295u, 1}};
  for (const auto& [page, quarters] : expected) EXPECT_EQ(turns.Of(page), quarters) << page;
  turns.Turn(2, 2);  // back round to upright
  EXPECT_EQ(turns.Of(2), 0);
  turns.KeepFirst(4);
  EXPECT_EQ(turns.Of(5), 3);  // the step from page 3 on stays
  EXPECT_EQ(turns.Of(1000000000u), 3);
  turns.Clear();
  EXPECT_EQ(turns.Of(4), 0);
}

// A turn from a fitted or a zoomed view, in a 400 x 300 window: the size
// exchanged on odd turns after the resolution correction, the layout of a
// page change (fit again, or the same percent), one draw.
struct TurnCase {
  const char* name;
  std::uint32_t width, height;
  float xDpi, yDpi;
  bool zoomed;
  ViewCommand command;
  std::int32_t pageWidth, pageHeight;  // corrected, turned
  std::int32_t displayWidth, displayHeight;
};

class Turn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(Turn, ExchangesTheSidesAndLaysThePageOut) {
  const auto& c = GetParam();
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(PageFile(c.width, c.height, c.xDpi, c.yDpi));
  if (c.zoomed) sim.view().Run(ViewCommand::ActualSize);
  const int draws = sim.window().draws();
  sim.view().Run(c.command);
  const ViewState s = sim.view().State();
  EXPECT_EQ(sim.window().draws() - draws, 1);
  EXPECT_EQ(s.zoomed, c.zoomed);
  if (c.zoomed) {
    EXPECT_DOUBLE_EQ(s.zoomPercent, 100.0);
  }
  EXPECT_EQ(s.pageWidth, c.pageWidth);
  EXPECT_EQ(s.pageHeight, c.pageHeight);
  EXPECT_EQ(s.displayWidth, c.displayWidth);
  EXPECT_EQ(s.displayHeight, c.displayHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Turn,
    ::testing::Values(TurnCase{"OblongFittedCw", 800, 400, 72, 72, false,
                               ViewCommand::TurnClockwise, 400, 800, 150, 300},
                      TurnCase{"OblongFittedCcw", 800, 400, 72, 72, false,
                               ViewCommand::TurnCounterClockwise, 400, 800, 150, 300},
                      TurnCase{"OblongZoomedKeepsThePercent", 800, 400, 72, 72, true,
                               ViewCommand::TurnClockwise, 400, 800, 400, 800},
                      // A square page keeps its size: drawn again in the same rectangle.
                      TurnCase{"SquareFitted", 300, 300, 72, 72, false, ViewCommand::TurnClockwise,
                               300, 300, 300, 300},
                      // A fax page: the resolution correction first (1728 x 1100 at 204 x 98 dpi
                      // is 830 x 1100), then the sides exchanged.
                      TurnCase{"FaxPageCorrectedThenTurned", 1728, 1100, 204, 98, false,
                               ViewCommand::TurnClockwise, 1100, 830, 397, 300},
                      TurnCase{"FromHereTurnsTheActivePageToo", 800, 400, 72, 72, false,
                               ViewCommand::TurnClockwiseFromHere, 400, 800, 150, 300}),
    RowName());

TEST(Turns, StayWithTheirPagesAndGoWithTheFile) {
  HeadlessView sim(OpenImageFile, 400, 300);
  const std::string path = PagesFile({{800, 400}, {800, 400}, {800, 400}, {800, 400}});
  sim.Open(path);
  auto size = [&] {
    const ViewState s = sim.view().State();
    return std::make_pair(s.pageWidth, s.pageHeight);
  };
  sim.view().Run(ViewCommand::TurnClockwise);  // page 1 alone
  sim.view().Run(ViewCommand::PageNext);
  EXPECT_EQ(size(), std::make_pair(800, 400));
  EXPECT_EQ(sim.view().State().displayWidth, 400);     // fitted again for the upright page
  sim.view().Run(ViewCommand::TurnClockwiseFromHere);  // pages 2, 3 and 4
  sim.view().Run(ViewCommand::PageFirst);
  EXPECT_EQ(size(), std::make_pair(400, 800));
  for (std::uint32_t page = 1; page < 4; ++page) {
    sim.view().Run(ViewCommand::SelectPage, CommandArgument::Page(page));
    EXPECT_EQ(size(), std::make_pair(400, 800)) << page;
  }
  sim.view().Run(ViewCommand::TurnCounterClockwise);  // page 4 back upright
  EXPECT_EQ(size(), std::make_pair(800, 400));
  // Opening the file again starts with every page upright.
  sim.Open(path);
  EXPECT_EQ(size(), std::make_pair(800, 400));
  sim.view().Run(ViewCommand::PageNext);
  EXPECT_EQ(size(), std::make_pair(800, 400));
}

TEST(Turns, NothingToTurnDrawsNothing) {
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(GarbageFile());
  const int draws = sim.window().draws();
  sim.view().Run(ViewCommand::TurnClockwise);
  sim.view().Run(ViewCommand::TurnClockwiseFromHere);
  EXPECT_EQ(sim.window().draws(), draws);
  EXPECT_EQ(sim.view().State().pageWidth, 1);
}

// The turned picture: a page blue on its left half and red on its right, turned
// each way, fitted in a square window, and zoomed so that it is scrolled and
// cut by the window's edges; the turn draws from the decoded page, no decode.
TEST(Turns, DrawTheTurnedPictureWithoutDecodingAgain) {
  const std::string path = HalvesFile(200, 100);
  DecodeWatch watch;
  HeadlessView sim(watch.Opener(), 300, 300);
  sim.Open(path);
  const std::uint32_t decodes = watch.CallerDecodes();
  auto at = [&](ViewPoint page) {
    const ViewPoint p = sim.view().State().PageToClient(page);
    return sim.window().Canvas().pixel(static_cast<std::int32_t>(p.x),
                                       static_cast<std::int32_t>(p.y));
  };
  // Turned clockwise the page is 100 x 200: its left half went to the top.
  sim.view().Run(ViewCommand::TurnClockwise);
  EXPECT_TRUE(ColourNear(at({50, 40}), kBlue));
  EXPECT_TRUE(ColourNear(at({50, 160}), kRed));
  // Half a turn more (three quarters): the left half at the bottom.
  sim.view().Run(ViewCommand::TurnClockwise);
  sim.view().Run(ViewCommand::TurnClockwise);
  EXPECT_TRUE(ColourNear(at({50, 40}), kRed));
  EXPECT_TRUE(ColourNear(at({50, 160}), kBlue));
  // Zoomed past the window and scrolled: the pixels still follow the turn.
  for (int i = 0; i < 3; ++i) sim.view().Run(ViewCommand::ZoomIn);
  sim.view().Run(ViewCommand::ScrollVert, CommandArgument::Scroll(SB_LINEDOWN));
  ASSERT_TRUE(sim.view().State().vBarShown);
  const ViewState s = sim.view().State();
  for (std::int32_t y = 0; y < s.clientHeight; y += 37) {
    const ViewPoint page = s.ClientToPage({150, y + 0.5});
    if (page.y < 0 || page.y >= 200) continue;
    EXPECT_TRUE(ColourNear(sim.window().Canvas().pixel(150, y), page.y < 100 ? kRed : kBlue))
        << "client row " << y;
  }
  EXPECT_EQ(watch.CallerDecodes(), decodes);
}

}  // namespace
}  // namespace tavik::testing
