// Page commands through the view's routing, and the rule that enables them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <tuple>

#include "core/mv_image.h"
#include "core/view_state.h"
#include "platform/codecs/codec_list.h"
#include "tests/core/core_test_util.h"
#include "tests/core/viewer_fields.h"
#include "tools/headless/headless_view.h"

namespace tavik::testing {
namespace {

enum class Command { First, Prev, Next, Last };

void Send(ViewDriver& view, Command c) {
  switch (c) {
    case Command::First:
      view.Run(ViewCommand::PageFirst);
      break;
    case Command::Prev:
      view.Run(ViewCommand::PagePrev);
      break;
    case Command::Next:
      view.Run(ViewCommand::PageNext);
      break;
    case Command::Last:
      view.Run(ViewCommand::PageLast);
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
  ASSERT_EQ(StateOf(sim.viewer()).page, c.startPage);
  const int draws = sim.window().draws();
  const int clears = sim.window().clears();
  Send(sim.view(), c.command);
  EXPECT_EQ(StateOf(sim.viewer()).page, c.page);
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
  EXPECT_EQ(StateOf(sim.viewer()).page, 1u);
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
  EXPECT_EQ(sim.view().Enabled(ViewCommand::PagePrev), std::optional<bool>(c.firstPrev));
  EXPECT_EQ(sim.view().Enabled(ViewCommand::PageNext), std::optional<bool>(c.nextLast));
  // First goes with Previous and Last with Next; the zoom commands have no rule.
  EXPECT_EQ(sim.view().Enabled(ViewCommand::PageFirst), std::optional<bool>(c.firstPrev));
  EXPECT_EQ(sim.view().Enabled(ViewCommand::PageLast), std::optional<bool>(c.nextLast));
  EXPECT_EQ(sim.view().Enabled(ViewCommand::ZoomIn), std::nullopt);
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
  ViewerFields{sim.viewer()}.SetPages(0x80000001u, 1);
  EXPECT_EQ(sim.view().Enabled(ViewCommand::PagePrev), std::optional<bool>(false));
  EXPECT_EQ(sim.view().Enabled(ViewCommand::PageNext), std::optional<bool>(false));
}

TEST(PageCommandsBeforeLoad, AreLeftEnabledAndDoNothing) {
  HeadlessView sim(OpenImageFile, 400, 300);
  EXPECT_EQ(sim.view().Enabled(ViewCommand::PagePrev), std::nullopt);
  EXPECT_EQ(sim.view().Enabled(ViewCommand::PageNext), std::nullopt);
  for (Command c : {Command::First, Command::Prev, Command::Next, Command::Last})
    Send(sim.view(), c);
  // An initial update without a path makes a viewer that has loaded nothing.
  sim.Open("");
  ASSERT_NE(sim.view().viewer(), nullptr);
  EXPECT_FALSE(sim.view().Ready());
  EXPECT_EQ(sim.view().Enabled(ViewCommand::PagePrev), std::nullopt);
  EXPECT_EQ(sim.view().Enabled(ViewCommand::PageNext), std::nullopt);
  for (Command c : {Command::First, Command::Prev, Command::Next, Command::Last})
    Send(sim.view(), c);
  EXPECT_EQ(sim.window().draws(), 0);
}

// A file of three pages of different shapes, each one solid colour: portrait
// 120 x 160 red, landscape 160 x 60 blue, square 100 x 100 green.
struct MixedPage {
  std::uint32_t width;
  std::uint32_t height;
  Argb colour;
};
constexpr MixedPage kMixed[] = {{120, 160, kRed}, {160, 60, kBlue}, {100, 100, kGreen}};

std::string MixedSizesFile() {
  std::vector<PageSpec> pages;
  for (const MixedPage& p : kMixed)
    pages.push_back({.width = p.width,
                     .height = p.height,
                     .kind = PageKind::Rgb8,
                     .pixel = [c = p.colour](std::uint32_t, std::uint32_t) { return c; }});
  const std::string path = TempPath("mixed.tif");
  EXPECT_TRUE(WriteTiff(path, pages));
  return path;
}

struct MixedCase {
  const char* name;
  std::uint32_t startPage;  // selected before the first fit
  int zoomIns;              // zoom steps after that fit
  Command command;
  std::uint32_t page;  // shown after the command
  // The layout the command leaves: display rectangle, percent, state and bars.
  std::int32_t displayWidth, displayHeight, originX, originY;
  double percent;
  bool zoomed, hbar, vbar;
};

class PageChangeToAnotherSize : public ::testing::TestWithParam<MixedCase> {};

// The new page is laid out from its own size before it is drawn: fitted again
// when the view was fitted, sized from the unchanged percent when zoomed. It is
// never stretched into the rectangle of the page before, and it is drawn once.
TEST_P(PageChangeToAnotherSize, LaysTheNewPageOutFromItsOwnSize) {
  const auto& c = GetParam();
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(MixedSizesFile());
  mvImage& v = sim.viewer();
  if (c.startPage != 0) {
    v.SelectPage(c.startPage);
    v.FitToWindow();
  }
  for (int i = 0; i < c.zoomIns; ++i) sim.view().Run(ViewCommand::ZoomIn);
  const int draws = sim.window().draws();
  const int clears = sim.window().clears();

  Send(sim.view(), c.command);

  ASSERT_EQ(StateOf(v).page, c.page);
  const MixedPage& page = kMixed[c.page];
  EXPECT_EQ(StateOf(v).pageWidth, static_cast<std::int32_t>(page.width));
  EXPECT_EQ(StateOf(v).pageHeight, static_cast<std::int32_t>(page.height));
  EXPECT_EQ(StateOf(v).displayWidth, c.displayWidth);
  EXPECT_EQ(StateOf(v).displayHeight, c.displayHeight);
  EXPECT_EQ(StateOf(v).originX, c.originX);
  EXPECT_EQ(StateOf(v).originY, c.originY);
  EXPECT_DOUBLE_EQ(StateOf(v).zoomPercent, c.percent);
  EXPECT_EQ(StateOf(v).zoomed, c.zoomed);
  EXPECT_EQ(StateOf(v).hBarShown, c.hbar);
  EXPECT_EQ(StateOf(v).vBarShown, c.vbar);
  EXPECT_EQ(sim.window().bar(SB_HORZ).shown, c.hbar);
  EXPECT_EQ(sim.window().bar(SB_VERT).shown, c.vbar);
  EXPECT_FALSE(StateOf(v).busy);
  EXPECT_EQ(sim.window().draws() - draws, 1);
  EXPECT_EQ(sim.window().clears() - clears, 1);

  // Undistorted: the rectangle has the page's proportions, up to the truncation
  // of each side to whole pixels.
  const std::int64_t skew = std::int64_t{StateOf(v).displayWidth} * page.height -
                            std::int64_t{StateOf(v).displayHeight} * page.width;
  EXPECT_LE(std::abs(skew), std::int64_t{page.width} + page.height);
  // On screen: the page's colour inside its rectangle, white just outside it.
  const Framebuffer& canvas = sim.window().Canvas();
  const std::int32_t left = StateOf(v).originX + StateOf(v).scrollX;
  const std::int32_t top = StateOf(v).originY + StateOf(v).scrollY;
  const std::int32_t midX = std::clamp(left + StateOf(v).displayWidth / 2, 0, canvas.width() - 1);
  const std::int32_t midY = std::clamp(top + StateOf(v).displayHeight / 2, 0, canvas.height() - 1);
  EXPECT_TRUE(PixelIs(canvas, midX, midY, page.colour));
  if (left > 0) {
    EXPECT_TRUE(PixelIs(canvas, left - 1, midY, kOpaqueWhite));
  }
  if (left + StateOf(v).displayWidth < canvas.width()) {
    EXPECT_TRUE(PixelIs(canvas, left + StateOf(v).displayWidth, midY, kOpaqueWhite));
  }
  if (top > 0) {
    EXPECT_TRUE(PixelIs(canvas, midX, top - 1, kOpaqueWhite));
  }
  if (top + StateOf(v).displayHeight < canvas.height()) {
    EXPECT_TRUE(PixelIs(canvas, midX, top + StateOf(v).displayHeight, kOpaqueWhite));
  }
}

// Client area 400 x 300, bars 17 pixels thick. Fitted percents: portrait
// 300/160 = 187.5, landscape 150/60 = 250, square 300.
INSTANTIATE_TEST_SUITE_P(Table, PageChangeToAnotherSize,
                         ::testing::Values(
                             // Fitted: FitToWindow with the new page's size.
                             MixedCase{"FittedPortraitToLandscape", 0, 0, Command::Next, 1, 400,
                                       150, 0, 75, 250.0, false, false, false},
                             MixedCase{"FittedLandscapeToSquare", 1, 0, Command::Next, 2, 300, 300,
                                       50, 0, 300.0, false, false, false},
                             MixedCase{"FittedSquareToPortrait", 2, 0, Command::First, 0, 225, 300,
                                       87, 0, 187.5, false, false, false},
                             MixedCase{"FittedLandscapeToPortrait", 1, 0, Command::Prev, 0, 225,
                                       300, 87, 0, 187.5, false, false, false},
                             // Zoomed: the percent kept, the new page sized from it and laid out.
                             // The portrait at 197.5% (237 x 316) has the vertical bar; the
                             // landscape at that percent (316 x 118) fits, so the bar goes.
                             MixedCase{"ZoomedPortraitToLandscapeDropsTheBar", 0, 1, Command::Next,
                                       1, 316, 118, 42, 91, 197.5, true, false, false},
                             // The landscape at 260% (416 x 156) has the horizontal bar; the square
                             // at 260% fits.
                             MixedCase{"ZoomedLandscapeToSquareDropsTheBar", 1, 1, Command::Next, 2,
                                       260, 260, 70, 20, 260.0, true, false, false},
                             // The square at 310% (310 x 310) has the vertical bar; the portrait at
                             // 310% (372 x 496) keeps it, beside a client area 383 wide.
                             MixedCase{"ZoomedPortraitToSquareDropsTheBar", 0, 1, Command::Last, 2,
                                       197, 197, 101, 51, 197.5, true, false, false},
                             MixedCase{"ZoomedSquareToPortraitThroughFirst", 2, 1, Command::First,
                                       0, 372, 496, 5, -98, 310.0, true, false, true},
                             // The landscape at 260%, then the portrait at 260% (312 x 416): the
                             // horizontal bar goes, the vertical one comes.
                             MixedCase{"ZoomedLandscapeToPortraitSwapsTheBars", 1, 1, Command::Prev,
                                       0, 312, 416, 35, -58, 260.0, true, false, true}),
                         RowName());

// A zoomed, scrolled page followed by a page of another size: the offsets are
// clamped by the layout as in any zoom step, and hidden bars zero theirs.
TEST(PageChangeToAnotherSize, ClampsTheOffsetsAsAZoomStepDoes) {
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(MixedSizesFile());
  mvImage& v = sim.viewer();
  for (int i = 0; i < 10; ++i)
    sim.view().Run(ViewCommand::ZoomIn);  // portrait at 287.5%: 345 x 460
  ASSERT_TRUE(StateOf(v).vBarShown);
  sim.window().SendVScroll(SB_BOTTOM, 0);
  for (int i = 0; i < 20; ++i) sim.window().SendVScroll(SB_PAGEDOWN, 0);
  ASSERT_LT(StateOf(v).scrollY, 0);
  sim.view().Run(ViewCommand::PageLast);  // square at 287.5%: 287 x 287, inside the client area
  EXPECT_EQ(StateOf(v).displayWidth, 287);
  EXPECT_EQ(StateOf(v).displayHeight, 287);
  EXPECT_FALSE(StateOf(v).vBarShown);
  EXPECT_EQ(StateOf(v).scrollY, 0);
  EXPECT_EQ(StateOf(v).originY, (300 - 287) / 2);
}

// Pages whose pixel counts differ but whose corrected sizes agree (the second
// has twice the pixels across at twice the horizontal resolution) share one
// layout: the change is one redraw into the same rectangle, as for equal pages.
TEST(PageChange, SameCorrectedSizeKeepsTheRectangle) {
  const std::string path = TempPath("same-corrected.tif");
  ASSERT_TRUE(WriteTiff(
      path,
      {{.width = 160, .height = 60, .kind = PageKind::Bilevel},
       {.width = 320, .height = 60, .kind = PageKind::Bilevel, .xDpi = 144.0f, .yDpi = 72.0f}}));
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(path);
  mvImage& v = sim.viewer();
  const auto before =
      std::make_tuple(StateOf(v).displayWidth, StateOf(v).displayHeight, StateOf(v).originX,
                      StateOf(v).originY, StateOf(v).zoomPercent, StateOf(v).zoomed);
  const int draws = sim.window().draws();
  sim.view().Run(ViewCommand::PageNext);
  EXPECT_EQ(StateOf(v).page, 1u);
  EXPECT_EQ(sim.window().draws() - draws, 1);
  EXPECT_EQ(before,
            std::make_tuple(StateOf(v).displayWidth, StateOf(v).displayHeight, StateOf(v).originX,
                            StateOf(v).originY, StateOf(v).zoomPercent, StateOf(v).zoomed));
}

// LoadFile's own selection of the first page only draws, also on a viewer that
// held a file of another page size before.
TEST(PageChange, LoadFileSelectsTheFirstPageWithoutALayout) {
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(PagesFile({{40, 30}, {40, 30}}));
  mvImage& v = sim.viewer();
  const auto rect =
      std::make_tuple(StateOf(v).displayWidth, StateOf(v).displayHeight, StateOf(v).originX,
                      StateOf(v).originY, StateOf(v).pageWidth, StateOf(v).pageHeight);
  const int draws = sim.window().draws();
  ASSERT_TRUE(v.LoadFile(MixedSizesFile()));
  EXPECT_EQ(sim.window().draws() - draws, 1);
  EXPECT_EQ(rect,
            std::make_tuple(StateOf(v).displayWidth, StateOf(v).displayHeight, StateOf(v).originX,
                            StateOf(v).originY, StateOf(v).pageWidth, StateOf(v).pageHeight));
}

TEST(PageChange, KeepsTheZoomAndScrollPosition) {
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(PagesFile({{400, 300}, {400, 300}, {400, 300}}));
  sim.view().Run(ViewCommand::ZoomIn);
  sim.view().Run(ViewCommand::ZoomIn);
  sim.window().SendHScroll(SB_LINERIGHT, 0);
  sim.window().SendVScroll(SB_LINEDOWN, 0);
  const mvImage& v = sim.viewer();
  const auto before = std::make_tuple(StateOf(v).zoomPercent, StateOf(v).zoomed, StateOf(v).scrollX,
                                      StateOf(v).scrollY, StateOf(v).originX, StateOf(v).originY,
                                      StateOf(v).hBarShown, StateOf(v).vBarShown,
                                      sim.window().bar(SB_HORZ).pos, sim.window().bar(SB_VERT).pos);
  ASSERT_NE(StateOf(v).scrollX, 0);
  sim.view().Run(ViewCommand::PageNext);
  sim.view().Run(ViewCommand::PageLast);
  EXPECT_EQ(StateOf(v).page, 2u);
  EXPECT_EQ(before, std::make_tuple(StateOf(v).zoomPercent, StateOf(v).zoomed, StateOf(v).scrollX,
                                    StateOf(v).scrollY, StateOf(v).originX, StateOf(v).originY,
                                    StateOf(v).hBarShown, StateOf(v).vBarShown,
                                    sim.window().bar(SB_HORZ).pos, sim.window().bar(SB_VERT).pos));
}

}  // namespace
}  // namespace tavik::testing
