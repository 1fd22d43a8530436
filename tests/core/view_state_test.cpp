// The viewer's state snapshot: what it reports after operations, the
// conversions between page, display and client pixels, and the problems the
// driver hands on once per dispatch.
#include "core/view_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/view_driver.h"
#include "platform/codecs/codec_list.h"
#include "tests/core/core_test_util.h"
#include "tools/headless/headless_view.h"

namespace tavik::testing {
namespace {

TEST(ViewStateSnapshot, ReportsTheViewerAndTheWindow) {
  HeadlessView sim(OpenImageFile, 400, 300);
  EXPECT_FALSE(sim.view().State().ready);
  const std::string path = PagesFile({{400, 300}, {200, 100}});
  sim.Open(path);
  sim.view().Run(ViewCommand::ZoomIn);  // fitted at 100%: now 110%, 440 x 330 with both bars
  const ViewState s = sim.view().State();
  EXPECT_TRUE(s.ready);
  EXPECT_FALSE(s.busy);
  EXPECT_EQ(s.path, path);
  EXPECT_EQ(s.pageCount, 2u);
  EXPECT_EQ(s.page, 0u);
  EXPECT_TRUE(s.zoomed);
  EXPECT_DOUBLE_EQ(s.zoomPercent, 110.0);
  EXPECT_EQ(s.pageWidth, 400);
  EXPECT_EQ(s.pageHeight, 300);
  EXPECT_EQ(s.displayWidth, 440);
  EXPECT_EQ(s.displayHeight, 330);
  EXPECT_TRUE(s.hBarShown);
  EXPECT_TRUE(s.vBarShown);
  // The client area as the window gives it, less both bars.
  EXPECT_EQ(s.clientWidth, sim.window().clientWidth());
  EXPECT_EQ(s.clientHeight, sim.window().clientHeight());
  EXPECT_EQ(s.clientWidth, 400 - 17);
  EXPECT_EQ(s.hBar.nPos, sim.window().bar(SB_HORZ).pos);
  EXPECT_EQ(s.vBar.nMax, sim.window().bar(SB_VERT).max);
}

// A page at 200%, scrolled: each conversion against the arithmetic of the
// drawing (page pixel p lies at origin + scroll + 2p in the client area), and
// each named pair as inverses.
TEST(ViewStateSnapshot, ConvertsBetweenPageDisplayAndClient) {
  ViewState s;
  s.pageWidth = 400;
  s.pageHeight = 300;
  s.displayWidth = 800;
  s.displayHeight = 450;  // 1.5 display pixels a page pixel down
  s.originX = -208;
  s.originY = -75;
  s.scrollX = 30;
  s.scrollY = -12;
  EXPECT_EQ(s.DisplayLeft(), -178);
  EXPECT_EQ(s.DisplayTop(), -87);
  const struct {
    ViewPoint page;
    ViewPoint display;
    ViewPoint client;
  } cases[] = {
      {{0, 0}, {0, 0}, {-178, -87}},
      {{400, 300}, {800, 450}, {622, 363}},
      {{89, 58}, {178, 87}, {0, 0}},
      {{10.25, 3.5}, {20.5, 5.25}, {-157.5, -81.75}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.page.x << "," << c.page.y);
    EXPECT_EQ(s.PageToDisplay(c.page), c.display);
    EXPECT_EQ(s.DisplayToPage(c.display), c.page);
    EXPECT_EQ(s.DisplayToClient(c.display), c.client);
    EXPECT_EQ(s.ClientToDisplay(c.client), c.display);
    EXPECT_EQ(s.PageToClient(c.page), c.client);
    EXPECT_EQ(s.ClientToPage(c.client), c.page);
  }
}

// The pixel the viewer draws at a client point is the page pixel ClientToPage
// names: a page of two colours split at x = 100, zoomed and scrolled.
TEST(ViewStateSnapshot, ClientToPageNamesThePixelDrawnThere) {
  const std::string path = HalvesFile(200, 100);
  HeadlessView sim(OpenImageFile, 300, 200);
  sim.Open(path);
  for (int i = 0; i < 5; ++i) sim.view().Run(ViewCommand::ZoomIn);
  sim.view().Run(ViewCommand::ScrollHorz, CommandArgument::Scroll(SB_LINERIGHT));
  const ViewState s = sim.view().State();
  ASSERT_TRUE(s.hBarShown);
  // The split's column in the client area, and a column well to each side of it.
  const double split = s.PageToClient({100, 50}).x;
  ASSERT_GT(split, 10);
  ASSERT_LT(split, s.clientWidth - 10);
  const auto y = static_cast<std::int32_t>(s.PageToClient({100, 50}).y);
  EXPECT_LT(s.ClientToPage({split - 5, 0}).x, 100);
  EXPECT_TRUE(PixelIs(sim.window().Canvas(), static_cast<std::int32_t>(split) - 5, y, kBlue));
  EXPECT_GT(s.ClientToPage({split + 5, 0}).x, 100);
  EXPECT_TRUE(PixelIs(sim.window().Canvas(), static_cast<std::int32_t>(split) + 5, y, kRed));
}

// Problems reach the sink at the end of the dispatch that met them, each once.
TEST(ViewDriverProblems, GoToTheSinkOncePerDispatch) {
  std::vector<std::string> told;
  ViewDriver view(OpenImageFile, [&](const ImageProblem& p) { told.push_back(p.message); });
  SimWindow window(200, 100);
  const std::string missing = TempPath("no-such-file.tif");
  view.InitialUpdate(&window, missing);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(missing), std::string::npos) << told[0];
  view.Run(ViewCommand::PageNext);
  view.Paint();
  EXPECT_EQ(told.size(), 1u);
  EXPECT_TRUE(view.TakeProblems().empty());
}

}  // namespace
}  // namespace tavik::testing
