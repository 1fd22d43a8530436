// The view's routing: the initial update, paint with the busy guard, and every
// handler's ready check.
#include <gtest/gtest.h>

#include "core/view_driver.h"
#include "core/view_state.h"
#include "platform/codecs/codec_list.h"
#include "tests/core/core_test_util.h"
#include "tests/core/viewer_fields.h"
#include "tools/headless/headless_view.h"

namespace tavik::testing {
namespace {

// Sends paint, line and thumb scroll messages, every page and zoom command, and a resize, so a
// test can check that none of them draws or changes anything.
void SendEverything(HeadlessView& sim) {
  sim.window().SendPaint();
  sim.window().SendHScroll(SB_LINERIGHT, 0);
  sim.window().SendVScroll(SB_LINEDOWN, 0);
  sim.window().SendHScroll(SB_THUMBPOSITION, 0);
  sim.view().Run(ViewCommand::PageFirst);
  sim.view().Run(ViewCommand::PagePrev);
  sim.view().Run(ViewCommand::PageNext);
  sim.view().Run(ViewCommand::PageLast);
  sim.view().Run(ViewCommand::ZoomIn);
  sim.view().Run(ViewCommand::ZoomOut);
  sim.view().Run(ViewCommand::SelectPage, CommandArgument::Page(1));
  sim.view().Run(ViewCommand::FitToWindow);
  sim.window().Resize(321, 123);
}

// No initial update has run, so there is no viewer: the messages must not create one, draw, or
// show a bar.
TEST(Routing, BeforeTheInitialUpdateEveryMessageIsIgnored) {
  HeadlessView sim(OpenImageFile, 400, 300);
  SendEverything(sim);
  EXPECT_EQ(sim.view().viewer(), nullptr);
  EXPECT_EQ(sim.window().draws(), 0);
  EXPECT_FALSE(sim.window().bar(SB_HORZ).shown);
}

// Open("") runs the initial update without loading a file, so a viewer exists but is not ready.
// The zoom commands in SendEverything must leave it at 100 percent and unzoomed.
TEST(Routing, AViewerThatLoadedNothingIsIgnored) {
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open("");
  ASSERT_NE(sim.view().viewer(), nullptr);
  EXPECT_FALSE(sim.view().Ready());
  SendEverything(sim);
  EXPECT_EQ(sim.window().draws(), 0);
  EXPECT_EQ(StateOf(sim.viewer()).zoomPercent, 100.0);
  EXPECT_FALSE(StateOf(sim.viewer()).zoomed);
}

// An initial update with no window must not replace the viewer or load the second file, and the
// first viewer stays ready.
TEST(Routing, AnInitialUpdateWithoutAWindowKeepsTheViewer) {
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(PageFile(40, 30));
  const mvImage* first = sim.view().viewer();
  sim.view().InitialUpdate(nullptr, PageFile(80, 60));
  EXPECT_EQ(sim.view().viewer(), first);
  EXPECT_TRUE(sim.view().Ready());
}

// The page change and zoom on the first file must not carry over. The new 80 x 20 page is limited
// by the width in 400 x 300: 400 x 100, centred at (300 − 100) / 2 = 100.
TEST(Routing, TheInitialUpdateLoadsAndFitsAFreshViewer) {
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(PagesFile({{40, 30}, {40, 30}}));
  sim.view().Run(ViewCommand::PageNext);
  sim.view().Run(ViewCommand::ZoomIn);
  sim.Open(PageFile(80, 20));
  const mvImage& v = sim.viewer();
  EXPECT_TRUE(sim.view().Ready());
  EXPECT_EQ(StateOf(v).pageCount, 1u);
  EXPECT_EQ(StateOf(v).page, 0u);
  EXPECT_FALSE(StateOf(v).zoomed);
  EXPECT_EQ(StateOf(v).displayWidth, 400);
  EXPECT_EQ(StateOf(v).displayHeight, 100);
  EXPECT_EQ(StateOf(v).originY, 100);
}

// A 40 x 60 page is limited by the height: 200 x 300 at x = 100. Filling the canvas with the
// marker first shows the clear: columns 50 and 350 lie outside the page and come back white.
TEST(Routing, PaintDrawsWithClearing) {
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(SolidPagesFile(40, 60, {kGreen}));  // 200 x 300 at (100, 0)
  Fill(sim.window().Canvas(), kMarker);
  const int draws = sim.window().draws();
  const int clears = sim.window().clears();
  sim.window().SendPaint();
  EXPECT_EQ(sim.window().draws(), draws + 1);
  EXPECT_EQ(sim.window().clears(), clears + 1);
  EXPECT_FALSE(StateOf(sim.viewer()).busy);
  EXPECT_TRUE(PixelIs(sim.window().Canvas(), 200, 150, kGreen));
  EXPECT_TRUE(PixelIs(sim.window().Canvas(), 50, 150, kOpaqueWhite));
  EXPECT_TRUE(PixelIs(sim.window().Canvas(), 350, 150, kOpaqueWhite));
}

// The busy flag is set by hand, so paint must neither draw nor reset it.
TEST(Routing, PaintWhileBusyDrawsNothingAndLeavesTheFlag) {
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(PageFile(40, 60));
  ViewerFields{sim.viewer()}.SetBusy(true);
  const int draws = sim.window().draws();
  sim.window().SendPaint();
  EXPECT_EQ(sim.window().draws(), draws);
  EXPECT_TRUE(StateOf(sim.viewer()).busy);
}

// The window's own scroll messages reach the viewer only when it is ready; a
// zoomed, ready viewer moves.
TEST(Routing, ScrollMessagesReachAReadyViewer) {
  // Two zoom steps make the 400 x 300 page larger than the window, so both bars show. Then one
  // line step on each bar moves its offset by 30 toward the end, which is negative.
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(PageFile(400, 300));
  sim.view().Run(ViewCommand::ZoomIn);
  sim.view().Run(ViewCommand::ZoomIn);
  sim.window().SendHScroll(SB_LINERIGHT, 0);
  sim.window().SendVScroll(SB_LINEDOWN, 0);
  EXPECT_EQ(StateOf(sim.viewer()).scrollX, -30);
  EXPECT_EQ(StateOf(sim.viewer()).scrollY, -30);
}

}  // namespace
}  // namespace tavik::testing
