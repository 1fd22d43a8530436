// Fit to window: the fitted rectangle's arithmetic, the percent it gives, and the
// bars it removes.
#include "core/fit.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/mv_image.h"
#include "core/view_state.h"
#include "platform/codecs/codec_list.h"
#include "tests/core/core_test_util.h"
#include "tests/core/viewer_fields.h"
#include "tests/support/stub_codec.h"
#include "tools/headless/headless_view.h"

namespace tavik::testing {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct FitCase {
  const char* name;
  std::int32_t clientWidth, clientHeight, pageWidth, pageHeight;
  std::int32_t originX, originY, width, height;
};

class FitArithmetic : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitArithmetic, GivesTheCentredRectangle) {
  const auto& c = GetParam();
  const FittedRect r = FitPage(c.clientWidth, c.clientHeight, c.pageWidth, c.pageHeight);
  EXPECT_EQ(r.originX, c.originX);
  EXPECT_EQ(r.originY, c.originY);
  EXPECT_EQ(r.width, c.width);
  EXPECT_EQ(r.height, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FitArithmetic,
    ::testing::Values(FitCase{"HeightLimits", 800, 600, 850, 1100, 168, 0, 463, 600},
                      FitCase{"WidthLimitsAfterTheHeightFitIsTooWide", 800, 600, 880, 400, 0, 118,
                              800, 363},
                      FitCase{"WidthLimitsWide", 800, 600, 1000, 500, 0, 100, 800, 400},
                      FitCase{"SameSize", 800, 600, 800, 600, 0, 0, 800, 600},
                      FitCase{"HalvingTruncates", 801, 600, 300, 400, 175, 0, 450, 600},
                      // 3 * 67 / 2 = 100 equals the client width: the height fit stays (a width
                      // fit would give height 66).
                      FitCase{"WidthEqualKeepsTheHeightFit", 100, 67, 3, 2, 0, 0, 100, 67},
                      FitCase{"ZeroHeightClient", 800, 0, 850, 1100, 400, 0, 0, 0},
                      FitCase{"MinimisedClient", 0, 0, 850, 1100, 0, 0, 0, 0},
                      FitCase{"OnePixelPage", 800, 600, 1, 1, 100, 0, 600, 600},
                      FitCase{"OnePixelPageInATallClient", 300, 700, 1, 1, 0, 200, 300, 300},
                      // Sides of 0 never reach the division; they count as 1.
                      FitCase{"ZeroSidesCountAsOne", 800, 600, 0, 0, 100, 0, 600, 600},
                      // Products past 32 bits are formed in 64 bits and the result clamped.
                      FitCase{"HugeSquarePage", 800, 600, kMax, kMax, 100, 0, 600, 600},
                      FitCase{"HugeWidePage", 800, 600, kMax, 1, 0, 300, 800, 0},
                      FitCase{"HugeTallPage", 800, 600, 1, kMax, 400, 0, 0, 600},
                      FitCase{"HugeClient", kMax, kMax, 3, 2, 0, 357913941, kMax, 1431655764}),
    RowName());

// FitToWindow through the view's initial update on a real file: rectangle and percent.
struct FitToWindowCase {
  const char* name;
  std::int32_t clientWidth, clientHeight;
  std::uint32_t pageWidth, pageHeight;
  std::int32_t originX, originY, width, height;
};

class FitToWindowOnOpen : public ::testing::TestWithParam<FitToWindowCase> {};

TEST_P(FitToWindowOnOpen, FitsCentresAndDerivesThePercentFromTheHeight) {
  const auto& c = GetParam();
  HeadlessView sim(OpenImageFile, c.clientWidth, c.clientHeight);
  sim.Open(PageFile(c.pageWidth, c.pageHeight));
  const mvImage& v = sim.viewer();
  EXPECT_EQ(StateOf(v).pageWidth, static_cast<std::int32_t>(c.pageWidth));
  EXPECT_EQ(StateOf(v).pageHeight, static_cast<std::int32_t>(c.pageHeight));
  EXPECT_EQ(StateOf(v).originX, c.originX);
  EXPECT_EQ(StateOf(v).originY, c.originY);
  EXPECT_EQ(StateOf(v).displayWidth, c.width);
  EXPECT_EQ(StateOf(v).displayHeight, c.height);
  // The height gives the percent even where the width limited the fit.
  EXPECT_DOUBLE_EQ(StateOf(v).zoomPercent, c.height * 100.0 / static_cast<double>(c.pageHeight));
  EXPECT_EQ(StateOf(v).scrollX, 0);
  EXPECT_EQ(StateOf(v).scrollY, 0);
  EXPECT_FALSE(StateOf(v).zoomed);
  EXPECT_FALSE(StateOf(v).busy);
  EXPECT_EQ(sim.window().draws(), 1);
  EXPECT_EQ(sim.window().clears(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FitToWindowOnOpen,
    ::testing::Values(FitToWindowCase{"Portrait", 800, 600, 850, 1100, 168, 0, 463, 600},
                      // 363 * 100 / 400 = 90.75, not the 800 / 880 of the width fit.
                      FitToWindowCase{"Landscape", 800, 600, 880, 400, 0, 118, 800, 363},
                      FitToWindowCase{"Exact", 800, 600, 800, 600, 0, 0, 800, 600},
                      FitToWindowCase{"ZeroHeightClient", 800, 0, 850, 1100, 400, 0, 0, 0},
                      FitToWindowCase{"Minimised", 0, 0, 850, 1100, 0, 0, 0, 0}),
    RowName());

TEST(FitToWindowPercent, IsExactForTheSpecExamples) {
  HeadlessView sim(OpenImageFile, 800, 600);
  sim.Open(PageFile(880, 400));
  EXPECT_EQ(StateOf(sim.viewer()).zoomPercent, 90.75);
  HeadlessView exact(OpenImageFile, 800, 600);
  exact.Open(PageFile(800, 600));
  EXPECT_EQ(StateOf(exact.viewer()).zoomPercent, 100.0);
}

TEST(FitToWindowUndecodable, GivesACentredSquareOfWhite) {
  HeadlessView sim(OpenImageFile, 800, 600);
  Fill(sim.window().Canvas(), kMarker);
  sim.Open(GarbageFile());
  const mvImage& v = sim.viewer();
  EXPECT_EQ(StateOf(v).displayWidth, 600);
  EXPECT_EQ(StateOf(v).displayHeight, 600);
  EXPECT_EQ(StateOf(v).originX, 100);
  EXPECT_EQ(StateOf(v).originY, 0);
  EXPECT_EQ(StateOf(v).zoomPercent, 60000.0);
  EXPECT_TRUE(AllPixels(sim.window().Canvas(), kOpaqueWhite));
}

// A fit after a zoom hides both bars; their size messages meet the busy viewer
// and start no second layout, so the fit draws exactly once.
TEST(FitToWindowAfterZoom, HidesBothBarsUnderTheBusyGuard) {
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(PageFile(400, 300));
  mvImage& v = sim.viewer();
  v.ZoomIn();
  v.ZoomIn();
  ASSERT_TRUE(sim.window().bar(SB_HORZ).shown);
  ASSERT_TRUE(sim.window().bar(SB_VERT).shown);
  ViewerFields{v}.SetScroll(-3, 4);
  const int draws = sim.window().draws();
  const int sizes = sim.sizeMessages();
  const int sizesWhileBusy = sim.sizeMessagesWhileBusy();

  EXPECT_TRUE(v.FitToWindow());
  EXPECT_FALSE(sim.window().bar(SB_HORZ).shown);
  EXPECT_FALSE(sim.window().bar(SB_VERT).shown);
  EXPECT_FALSE(StateOf(v).hBarShown);
  EXPECT_FALSE(StateOf(v).vBarShown);
  EXPECT_EQ(sim.sizeMessages() - sizes, 2);
  EXPECT_EQ(sim.sizeMessagesWhileBusy() - sizesWhileBusy, 2);
  EXPECT_EQ(sim.window().draws(), draws + 1);
  // Fitted to the whole client area, which no bar takes room from any more.
  EXPECT_EQ(StateOf(v).displayWidth, 400);
  EXPECT_EQ(StateOf(v).displayHeight, 300);
  EXPECT_EQ(StateOf(v).originX, 0);
  EXPECT_EQ(StateOf(v).originY, 0);
  EXPECT_EQ(StateOf(v).scrollX, 0);
  EXPECT_EQ(StateOf(v).scrollY, 0);
  EXPECT_FALSE(StateOf(v).zoomed);
  EXPECT_EQ(StateOf(v).zoomPercent, 100.0);
}

// A viewer whose flags say no bar is shown still hides the window's bars: a new
// file opened while the window shows bars from the zoomed file before it.
TEST(FitToWindowSecondFile, HidesBarsTheNewViewerNeverShowed) {
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(PageFile(400, 300));
  sim.view().Run(ViewCommand::ZoomIn);
  ASSERT_TRUE(sim.window().bar(SB_HORZ).shown);
  ASSERT_TRUE(sim.window().bar(SB_VERT).shown);
  sim.Open(PageFile(200, 100));
  EXPECT_FALSE(sim.window().bar(SB_HORZ).shown);
  EXPECT_FALSE(sim.window().bar(SB_VERT).shown);
  EXPECT_EQ(StateOf(sim.viewer()).displayWidth, 400);
  EXPECT_EQ(StateOf(sim.viewer()).displayHeight, 200);
  EXPECT_EQ(StateOf(sim.viewer()).originY, 50);
}

// Page sides past the 32-bit range (a stub's report) fit without overflow.
TEST(FitToWindowHugePage, ClampsAndFits) {
  SimWindow window(800, 600);
  StubScript script;
  script.info = {.width = 4'000'000'000u, .height = 1'000'000u, .xDpi = 72.f, .yDpi = 72.f};
  mvImage viewer(&window, StubOpener(script, std::make_shared<StubLog>()));
  viewer.LoadFile("stub");
  viewer.FitToWindow();
  EXPECT_EQ(StateOf(viewer).pageWidth, kMax);
  EXPECT_EQ(StateOf(viewer).displayWidth, 800);
  EXPECT_EQ(StateOf(viewer).displayHeight, 0);  // 800 * 1e6 / (2^31 - 1) truncates to 0
  EXPECT_EQ(StateOf(viewer).originY, 300);
  EXPECT_EQ(StateOf(viewer).zoomPercent, 0.0);
}

}  // namespace
}  // namespace tavik::testing
