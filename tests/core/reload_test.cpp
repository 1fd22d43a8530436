// Reloading the open file after it changed on disk: the page, the zoom, the
// scroll offsets and the turns kept where they still fit; a file that does not
// open now leaves the old pages, and nothing is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/view_state.h"
#include "platform/codecs/codec_list.h"
#include "tests/core/core_test_util.h"
#include "tools/headless/headless_view.h"

namespace tavik::testing {
namespace {

namespace fs = std::filesystem;

// Writes `count` pages of 400 x 300 over `path`, through a new file renamed
// into place as an editor would, or in place.
void WritePages(const std::string& path, int count, bool inPlace) {
  const std::string temp = path + ".new";
  const std::string target = inPlace ? path : temp;
  ASSERT_TRUE(WriteTiff(target, std::vector<PageSpec>(static_cast<std::size_t>(count),
                                                      PageSpec{.width = 400, .height = 300})));
  if (!inPlace) fs::rename(temp, path);
}

struct ReloadCase {
  const char* name;
  int pagesAfter;
  bool inPlace;
  std::uint32_t page;  // the page shown after the reload, zero-based
};

class Reload : public ::testing::TestWithParam<ReloadCase> {};

// Page 2 of 3, zoomed twice, scrolled, turned half round; then the file changes.
TEST_P(Reload, KeepsWhereTheUserWas) {
  const auto& c = GetParam();
  const std::string path = TempPath("reload.tif");
  WritePages(path, 3, true);
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(path);
  sim.view().Run(ViewCommand::PageNext);
  sim.view().Run(ViewCommand::TurnClockwise);
  sim.view().Run(ViewCommand::TurnClockwise);
  sim.view().Run(ViewCommand::ZoomIn);
  sim.view().Run(ViewCommand::ZoomIn);
  sim.view().Run(ViewCommand::ScrollVert, CommandArgument::Scroll(SB_LINEDOWN));
  sim.view().Run(ViewCommand::ScrollHorz, CommandArgument::Scroll(SB_LINERIGHT));
  const ViewState before = sim.view().State();
  const std::int32_t thumb = sim.window().bar(SB_VERT).pos;
  ASSERT_TRUE(before.hBarShown && before.vBarShown);

  WritePages(path, c.pagesAfter, c.inPlace);
  EXPECT_TRUE(sim.view().Run(ViewCommand::Reload));
  const ViewState after = sim.view().State();
  EXPECT_TRUE(after.ready);
  EXPECT_EQ(after.pageCount, static_cast<std::uint32_t>(c.pagesAfter));
  EXPECT_EQ(after.page, c.page);
  EXPECT_TRUE(after.zoomed);
  EXPECT_DOUBLE_EQ(after.zoomPercent, before.zoomPercent);
  EXPECT_EQ(after.scrollX, before.scrollX);
  EXPECT_EQ(after.scrollY, before.scrollY);
  EXPECT_EQ(sim.window().bar(SB_VERT).pos, thumb);
  EXPECT_TRUE(sim.view().TakeProblems().empty());
  // The half turn stays with page 2 where it still exists: turned twice more,
  // it is upright again and draws as page 1 does.
  if (c.page == 1) {
    sim.view().Run(ViewCommand::TurnClockwise);
    sim.view().Run(ViewCommand::TurnClockwise);
    sim.view().Run(ViewCommand::TurnClockwise);
    EXPECT_EQ(sim.view().State().pageWidth, 300);  // three quarters more: one quarter off
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Reload,
                         ::testing::Values(ReloadCase{"PageAppended", 4, true, 1},
                                           ReloadCase{"ReplacedByRename", 3, false, 1},
                                           ReloadCase{"FewerPagesNowShowsTheLast", 1, true, 0}),
                         RowName());

TEST(ReloadUnreadable, LeavesTheOldPagesAndReportsNothing) {
  const std::string path = TempPath("reload.tif");
  WritePages(path, 3, true);
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(path);
  sim.view().Run(ViewCommand::PageLast);
  const int draws = sim.window().draws();
  // Caught half written: the header and a little more.
  fs::resize_file(path, 12);
  EXPECT_FALSE(sim.view().Run(ViewCommand::Reload));
  fs::remove(path);
  EXPECT_FALSE(sim.view().Run(ViewCommand::Reload));
  EXPECT_EQ(sim.window().draws(), draws);
  EXPECT_EQ(sim.view().State().page, 2u);
  EXPECT_EQ(sim.view().State().pageCount, 3u);
  EXPECT_TRUE(sim.view().TakeProblems().empty());
  // Written whole again: the reload goes through.
  WritePages(path, 2, true);
  EXPECT_TRUE(sim.view().Run(ViewCommand::Reload));
  EXPECT_EQ(sim.view().State().pageCount, 2u);
  EXPECT_EQ(sim.view().State().page, 1u);
}

TEST(ReloadUnreadable, NothingOpenNothingToReload) {
  HeadlessView sim(OpenImageFile, 400, 300);
  EXPECT_FALSE(sim.view().Run(ViewCommand::Reload));
  sim.Open("");
  EXPECT_FALSE(sim.view().Run(ViewCommand::Reload));
}

}  // namespace
}  // namespace tavik::testing
