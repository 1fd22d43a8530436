// Page commands through the view's routing, and the rule that enables them.
#include <gtest/gtest.h>

#include <optional>

#include "core/mv_image.h"
#include "platform/tiff/open_image_file.h"
#include "tests/core/core_test_util.h"
#include "tools/headless/headless_view.h"

namespace tavik::testing {
namespace {

enum class Command { First, Prev, Next, Last };

void Send(ViewDriver& view, Command c) {
  switch (c) {
    case Command::First:
      view.PageFirst();
      break;
    case Command::Prev:
      view.PagePrev();
      break;
    case Command::Next:
      view.PageNext();
      break;
    case Command::Last:
      view.PageLast();
      break;
  }
}

struct PageCase {
  const char* name;
  int pages;  // 0: a file that is no image
  std::uint32_t startPage;
  Command command;
  std::uint32_t page;  // shown after the command
  int draws;           // cleared redraws the command made
};

class PageCommand : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageCommand, MovesAndRedrawsOrDoesNothing) {
  const auto& c = GetParam();
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(c.pages == 0 ? GarbageFile()
                        : PagesFile(std::vector<PageSize>(static_cast<std::size_t>(c.pages),
                                                          PageSize{40, 30})));
  ASSERT_TRUE(sim.view().Ready());
  if (c.startPage != 0) sim.viewer().SelectPage(c.startPage);
  ASSERT_EQ(sim.viewer().m_nCurrentFrame, c.startPage);
  const int draws = sim.window().draws();
  const int clears = sim.window().clears();
  Send(sim.view(), c.command);
  EXPECT_EQ(sim.viewer().m_nCurrentFrame, c.page);
  EXPECT_EQ(sim.window().draws() - draws, c.draws);
  EXPECT_EQ(sim.window().clears() - clears, c.draws);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageCommand,
    ::testing::Values(PageCase{"NextFromFirst", 5, 0, Command::Next, 1, 1},
                      PageCase{"PrevOnFirstDoesNothing", 5, 0, Command::Prev, 0, 0},
                      PageCase{"FirstOnFirstRedraws", 5, 0, Command::First, 0, 1},
                      PageCase{"LastFromFirst", 5, 0, Command::Last, 4, 1},
                      PageCase{"NextOnLastDoesNothing", 5, 4, Command::Next, 4, 0},
                      PageCase{"LastOnLastRedraws", 5, 4, Command::Last, 4, 1},
                      PageCase{"PrevFromLast", 5, 4, Command::Prev, 3, 1},
                      PageCase{"FirstFromLast", 5, 4, Command::First, 0, 1},
                      PageCase{"PrevFromMiddle", 5, 2, Command::Prev, 1, 1},
                      PageCase{"NextOnTwoPages", 2, 0, Command::Next, 1, 1},
                      PageCase{"OnePageFirst", 1, 0, Command::First, 0, 0},
                      PageCase{"OnePageLast", 1, 0, Command::Last, 0, 0},
                      PageCase{"OnePageNext", 1, 0, Command::Next, 0, 0},
                      PageCase{"UndecodableFirst", 0, 0, Command::First, 0, 0},
                      PageCase{"UndecodableLast", 0, 0, Command::Last, 0, 0},
                      PageCase{"UndecodableNext", 0, 0, Command::Next, 0, 0},
                      PageCase{"UndecodablePrev", 0, 0, Command::Prev, 0, 0}),
    RowName());

TEST(SelectPage, AnIndexPastTheLastPageDoesNothing) {
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(PagesFile({{40, 30}, {40, 30}, {40, 30}}));
  sim.viewer().SelectPage(1);
  const int draws = sim.window().draws();
  sim.viewer().SelectPage(3);
  sim.viewer().SelectPage(0xFFFFFFFFu);
  EXPECT_EQ(sim.viewer().m_nCurrentFrame, 1u);
  EXPECT_EQ(sim.window().draws(), draws);
}

struct EnableCase {
  const char* name;
  int pages;  // 0: a file that is no image
  std::uint32_t page;
  bool firstPrev;
  bool nextLast;
};

class PageEnableRule : public ::testing::TestWithParam<EnableCase> {};

TEST_P(PageEnableRule, EnablesByPageCountAndPosition) {
  const auto& c = GetParam();
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(c.pages == 0 ? GarbageFile()
                        : PagesFile(std::vector<PageSize>(static_cast<std::size_t>(c.pages),
                                                          PageSize{40, 30})));
  if (c.page != 0) sim.viewer().SelectPage(c.page);
  EXPECT_EQ(sim.view().UpdatePageFirstPrev(), std::optional<bool>(c.firstPrev));
  EXPECT_EQ(sim.view().UpdatePageNextLast(), std::optional<bool>(c.nextLast));
}

INSTANTIATE_TEST_SUITE_P(Table, PageEnableRule,
                         ::testing::Values(EnableCase{"FirstOfFive", 5, 0, false, true},
                                           EnableCase{"MiddleOfFive", 5, 2, true, true},
                                           EnableCase{"LastOfFive", 5, 4, true, false},
                                           EnableCase{"FirstOfTwo", 2, 0, false, true},
                                           EnableCase{"LastOfTwo", 2, 1, true, false},
                                           EnableCase{"OnePage", 1, 0, false, false},
                                           EnableCase{"Undecodable", 0, 0, false, false}),
                         RowName());

// The enable rule compares as signed 32-bit values, so counts of 2^31 or more
// read as negative and disable the commands.
TEST(PageEnableRule, ComparesAsSigned32Bit) {
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(PagesFile({{40, 30}, {40, 30}}));
  sim.viewer().m_nFrameCount = 0x80000001u;
  sim.viewer().m_nCurrentFrame = 1;
  EXPECT_EQ(sim.view().UpdatePageFirstPrev(), std::optional<bool>(false));
  EXPECT_EQ(sim.view().UpdatePageNextLast(), std::optional<bool>(false));
}

TEST(PageCommandsBeforeLoad, AreLeftEnabledAndDoNothing) {
  HeadlessView sim(OpenImageFile, 400, 300);
  EXPECT_EQ(sim.view().UpdatePageFirstPrev(), std::nullopt);
  EXPECT_EQ(sim.view().UpdatePageNextLast(), std::nullopt);
  for (Command c : {Command::First, Command::Prev, Command::Next, Command::Last})
    Send(sim.view(), c);
  // An initial update without a path makes a viewer that has loaded nothing.
  sim.Open("");
  ASSERT_NE(sim.view().viewer(), nullptr);
  EXPECT_FALSE(sim.view().Ready());
  EXPECT_EQ(sim.view().UpdatePageFirstPrev(), std::nullopt);
  EXPECT_EQ(sim.view().UpdatePageNextLast(), std::nullopt);
  for (Command c : {Command::First, Command::Prev, Command::Next, Command::Last})
    Send(sim.view(), c);
  EXPECT_EQ(sim.window().draws(), 0);
}

// Another page is drawn into the rectangle fitted for the page before it; only
// the next zoom lays it out from its own size.
TEST(PageChange, KeepsTheRectangleZoomAndBars) {
  const std::string path = TempPath("two-sizes.tif");
  ASSERT_TRUE(WriteTiff(path, {{.width = 800,
                                .height = 600,
                                .kind = PageKind::Rgb8,
                                .pixel = [](std::uint32_t, std::uint32_t) { return kRed; }},
                               {.width = 800,
                                .height = 1000,
                                .kind = PageKind::Rgb8,
                                .pixel = [](std::uint32_t, std::uint32_t) { return kBlue; }}}));
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(path);
  mvImage& v = sim.viewer();
  ASSERT_EQ(v.m_nDisplayWidth, 400);
  ASSERT_EQ(v.m_nDisplayHeight, 300);
  EXPECT_TRUE(PixelIs(sim.window().Canvas(), 200, 150, kRed));

  sim.view().PageNext();
  EXPECT_EQ(v.m_nCurrentFrame, 1u);
  EXPECT_EQ(v.m_nDisplayWidth, 400);
  EXPECT_EQ(v.m_nDisplayHeight, 300);
  EXPECT_EQ(v.m_nOriginX, 0);
  EXPECT_EQ(v.m_dZoomPercent, 50.0);
  EXPECT_EQ(v.m_nImageHeight, 600);  // still the size of the page before
  EXPECT_FALSE(sim.window().bar(SB_VERT).shown);
  EXPECT_TRUE(PixelIs(sim.window().Canvas(), 200, 150, kBlue));
  EXPECT_TRUE(PixelIs(sim.window().Canvas(), 5, 5, kBlue));  // squeezed over the whole rectangle

  sim.view().ZoomIn();
  EXPECT_EQ(v.m_nImageHeight, 1000);
  EXPECT_EQ(v.m_nDisplayWidth, 480);
  EXPECT_EQ(v.m_nDisplayHeight, 600);
}

TEST(PageChange, KeepsTheZoomAndScrollPosition) {
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(PagesFile({{400, 300}, {400, 300}, {400, 300}}));
  sim.view().ZoomIn();
  sim.view().ZoomIn();
  sim.window().SendHScroll(SB_LINERIGHT, 0);
  sim.window().SendVScroll(SB_LINEDOWN, 0);
  const mvImage& v = sim.viewer();
  const auto before =
      std::make_tuple(v.m_dZoomPercent, v.m_bZoomed, v.m_nScrollX, v.m_nScrollY, v.m_nOriginX,
                      v.m_nOriginY, v.m_bHScrollVisible, v.m_bVScrollVisible,
                      sim.window().bar(SB_HORZ).pos, sim.window().bar(SB_VERT).pos);
  ASSERT_NE(v.m_nScrollX, 0);
  sim.view().PageNext();
  sim.view().PageLast();
  EXPECT_EQ(v.m_nCurrentFrame, 2u);
  EXPECT_EQ(before,
            std::make_tuple(v.m_dZoomPercent, v.m_bZoomed, v.m_nScrollX, v.m_nScrollY, v.m_nOriginX,
                            v.m_nOriginY, v.m_bHScrollVisible, v.m_bVScrollVisible,
                            sim.window().bar(SB_HORZ).pos, sim.window().bar(SB_VERT).pos));
}

}  // namespace
}  // namespace tavik::testing
