// Loading a file and the corrected natural size of its active page.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/mv_image.h"
#include "core/view_state.h"
#include "platform/codecs/codec_list.h"
#include "platform/window/sim_window.h"
#include "tests/core/core_test_util.h"
#include "tests/core/viewer_fields.h"
#include "tests/support/stub_codec.h"

namespace tavik::testing {
namespace {

// Resolution correction on real files: the side along the axis of higher
// resolution shrinks by the ratio of the truncated resolutions.
struct ResolutionCase {
  const char* name;
  // Written to a TIFF file; width and height below are the corrected size expected back.
  PageSpec page;
  std::int32_t width;
  std::int32_t height;
};

class ResolutionCorrection : public ::testing::TestWithParam<ResolutionCase> {};

// Loads the row's page into a viewer on an 800 x 600 window and reads the corrected size. The
// outputs start at -7, so a call that failed to write them shows up.
TEST_P(ResolutionCorrection, GivesTheCorrectedSize) {
  const auto& c = GetParam();
  const std::string path = TempPath("res.tif");
  ASSERT_TRUE(WriteTiff(path, {c.page}));
  SimWindow window(800, 600);
  mvImage viewer(&window, OpenImageFile);
  viewer.LoadFile(path);
  std::int32_t width = -7;
  std::int32_t height = -7;
  EXPECT_TRUE(viewer.GetImageSize(&width, &height));
  EXPECT_EQ(width, c.width);
  EXPECT_EQ(height, c.height);
}

// Bilevel pages keep the fixtures small. The unit follows the TIFF resolution unit tag: 2 is
// inches (the default here), 3 is centimetres and 1 is no unit.
PageSpec Page(std::uint32_t w, std::uint32_t h, std::optional<float> x, std::optional<float> y,
              std::uint16_t unit = 2) {
  return {.width = w,
          .height = h,
          .kind = PageKind::Bilevel,
          .xDpi = x,
          .yDpi = y,
          .resolutionUnit = unit};
}

// Example WiderDpiShrinksWidth: 200 > 100, so the width becomes 800 * 100 / 200 = 400 and the
// height stays 600. In FractionsTruncate, 72.9 and 72.1 both truncate to 72, so nothing shrinks.
// NoUnit: the height becomes 300 * 50 / 150 = 100.
INSTANTIATE_TEST_SUITE_P(
    Table, ResolutionCorrection,
    ::testing::Values(
        ResolutionCase{"EqualResolutions", Page(800, 600, 300.f, 300.f), 800, 600},
        ResolutionCase{"WiderDpiShrinksWidth", Page(800, 600, 200.f, 100.f), 400, 600},
        ResolutionCase{"TallerDpiShrinksHeight", Page(600, 900, 100.f, 300.f), 600, 300},
        ResolutionCase{"FractionsTruncateBeforeComparing", Page(640, 480, 72.9f, 72.1f), 640, 480},
        // 203.2 and 101.6 dots per inch truncate to 203 and 101 before dividing:
        // 800 * 101 / 203 = 398, not the 400 the exact ratio would give.
        ResolutionCase{"CentimetreUnitsTruncateAfterConversion", Page(800, 600, 80.f, 40.f, 3), 398,
                       600},
        // 5 * 2 / 3 = 3 where dividing first would give 2.
        ResolutionCase{"ProductBeforeDivisionWidth", Page(5, 10, 3.f, 2.f), 3, 10},
        ResolutionCase{"ProductBeforeDivisionHeight", Page(10, 5, 2.f, 3.f), 10, 3},
        ResolutionCase{"MissingTagsMean72", Page(500, 300, std::nullopt, std::nullopt), 500, 300},
        ResolutionCase{"NoUnitStillGivesTheAspect", Page(300, 300, 50.f, 150.f, 1), 300, 100},
        // A resolution under 1 dpi truncates to 0; the side it shrinks to 0
        // stays 1 so the fits never divide by it.
        ResolutionCase{"SubOneDpiKeepsOnePixel", Page(100, 100, 0.5f, 300.f), 100, 1},
        ResolutionCase{"RatioBeyondPixelCountKeepsOnePixel", Page(2, 50, 1000.f, 1.f), 1, 50}),
    RowName());

// With nothing loaded, GetImageSize returns false and leaves both outputs as they were.
TEST(GetImageSize, WithoutAnImageLeavesTheOutputsAndReportsFalse) {
  SimWindow window(800, 600);
  mvImage viewer(&window, OpenImageFile);
  std::int32_t width = 11;
  std::int32_t height = 13;
  EXPECT_FALSE(viewer.GetImageSize(&width, &height));
  EXPECT_EQ(width, 11);
  EXPECT_EQ(height, 13);
}

// Queries the codec answers oddly or not at all; only a stub can say these.
struct QueryCase {
  const char* name;
  // Decides what the stub codec reports and which of its queries fail.
  StubScript script;
  std::int32_t width;
  std::int32_t height;
  int infoCalls;  // the page's facts are read in one call
};

class OddQueries : public ::testing::TestWithParam<QueryCase> {};

// Loads through a stub opener and compares the corrected size with the row. It also checks how
// many info queries the stub's log recorded.
TEST_P(OddQueries, GiveAUsableSize) {
  const auto& c = GetParam();
  SimWindow window(800, 600);
  auto log = std::make_shared<StubLog>();
  mvImage viewer(&window, StubOpener(c.script, log));
  viewer.LoadFile("stub");
  std::int32_t width = -7;
  std::int32_t height = -7;
  EXPECT_TRUE(viewer.GetImageSize(&width, &height));
  EXPECT_EQ(width, c.width);
  EXPECT_EQ(height, c.height);
  EXPECT_EQ(log->infoCalls, c.infoCalls);
}

// Builds a script reporting the given sides and resolutions. `failing` names info calls the stub
// makes fail; the row passing {0} is the one whose query fails.
StubScript Info(std::uint32_t w, std::uint32_t h, float x, float y, std::vector<int> failing = {}) {
  StubScript s;
  s.info = {.width = w, .height = h, .xDpi = x, .yDpi = y};
  s.failingInfoCalls = std::move(failing);
  return s;
}

// NaN and infinity reach the resolution correction through the stub, which no real file here
// supplies.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr std::uint32_t kHuge = 4'000'000'000u;  // more than a signed 32-bit side holds

// A zero side or a failed query falls back to 1 x 1. A single zero resolution acts like one under
// 1 dpi: VerticalResolutionZero gives 500 * 0 / 300 = 0, kept at 1. In HugeSideShrinksIn64Bits,
// both sides clamp to 2^31 - 1 first, and then the width halves to (2^31 - 1) * 100 / 200.
INSTANTIATE_TEST_SUITE_P(
    Table, OddQueries,
    ::testing::Values(
        QueryCase{"WidthZeroSkipsResolutions", Info(0, 500, 300.f, 100.f), 1, 1, 1},
        QueryCase{"HeightZeroSkipsResolutions", Info(500, 0, 300.f, 100.f), 1, 1, 1},
        QueryCase{"InfoQueryFails", Info(500, 400, 72.f, 72.f, {0}), 1, 1, 1},
        QueryCase{"BothResolutionsZero", Info(500, 400, 0.f, 0.f), 500, 400, 1},
        QueryCase{"VerticalResolutionZero", Info(500, 400, 300.f, 0.f), 1, 400, 1},
        QueryCase{"HorizontalResolutionZero", Info(500, 400, 0.f, 100.f), 500, 1, 1},
        QueryCase{"NaNResolutionCountsAsZero", Info(500, 400, kNaN, 100.f), 500, 1, 1},
        QueryCase{"InfiniteResolutionShrinksWithoutOverflow", Info(500, 400, kInf, 100.f), 1, 400,
                  1},
        QueryCase{"NegativeResolutionLeavesTheSize", Info(500, 400, -300.f, 100.f), 500, 400, 1},
        QueryCase{"SidesBeyond32BitsClamp", Info(kHuge, kHuge, 72.f, 72.f),
                  std::numeric_limits<std::int32_t>::max(),
                  std::numeric_limits<std::int32_t>::max(), 1},
        QueryCase{"HugeSideShrinksIn64Bits", Info(kHuge, 3'000'000'000u, 200.f, 100.f),
                  std::numeric_limits<std::int32_t>::max() / 2,
                  std::numeric_limits<std::int32_t>::max(), 1}),
    RowName());

// LoadFile on real files: pages counted, page 0 active, drawn only when there are several.
struct LoadCase {
  const char* name;
  // Each entry becomes one bilevel page of that size.
  std::vector<PageSize> pages;  // empty: a file that is no image
  std::uint32_t frameCount;
  // Counts both draws and clears that happen inside LoadFile itself.
  int drawsDuringLoad;
};

class LoadFile : public ::testing::TestWithParam<LoadCase> {};

// An undecodable file still loads: LoadFile returns true, a page image exists and the page count
// is 0.
TEST_P(LoadFile, CountsPagesAndDrawsOnlyAMultiPageFile) {
  const auto& c = GetParam();
  const std::string path = c.pages.empty() ? GarbageFile() : PagesFile(c.pages);
  SimWindow window(800, 600);
  mvImage viewer(&window, OpenImageFile);
  EXPECT_TRUE(viewer.LoadFile(path));
  EXPECT_TRUE(ViewerFields{viewer}.Loaded());
  EXPECT_NE(ViewerFields{viewer}.PageImage(), nullptr);
  EXPECT_EQ(StateOf(viewer).path, path);
  EXPECT_EQ(StateOf(viewer).pageCount, c.frameCount);
  EXPECT_EQ(StateOf(viewer).page, 0u);
  // Only the three-page row draws during the load, once and with a clear. The one-page and
  // undecodable rows draw nothing.
  EXPECT_EQ(window.draws(), c.drawsDuringLoad);
  EXPECT_EQ(window.clears(), c.drawsDuringLoad);
  EXPECT_FALSE(StateOf(viewer).zoomed);
  EXPECT_EQ(StateOf(viewer).zoomPercent, 100.0);
  EXPECT_EQ(StateOf(viewer).scrollX, 0);
  EXPECT_EQ(StateOf(viewer).scrollY, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoadFile,
    ::testing::Values(LoadCase{"ThreePages", {{850, 1100}, {200, 100}, {300, 300}}, 3, 1},
                      LoadCase{"OnePage", {{850, 1100}}, 1, 0}, LoadCase{"Undecodable", {}, 0, 0}),
    RowName());

// An undecodable file reports a corrected size of 1 x 1. The outputs start at 0, so the check
// proves they were written.
TEST(LoadFileUndecodable, GivesAOneByOnePage) {
  SimWindow window(800, 600);
  mvImage viewer(&window, OpenImageFile);
  viewer.LoadFile(GarbageFile());
  std::int32_t width = 0;
  std::int32_t height = 0;
  EXPECT_TRUE(viewer.GetImageSize(&width, &height));
  EXPECT_EQ(width, 1);
  EXPECT_EQ(height, 1);
}

// Fits, zooms, moves to page 1 and scrolls a two-page file, then loads a one-page file. The load
// resets page, zoom and scroll. The display width, vertical origin and bar flag stay as they were,
// since the load does no new fit.
TEST(LoadFileAgain, ResetsPageZoomAndScrollButKeepsTheRectangle) {
  SimWindow window(800, 600);
  mvImage viewer(&window, OpenImageFile);
  viewer.LoadFile(PagesFile({{400, 300}, {400, 300}}));
  viewer.FitToWindow();
  viewer.ZoomIn();
  viewer.NextPage();
  ViewerFields{viewer}.SetScroll(5, -5);
  const std::int32_t displayWidth = StateOf(viewer).displayWidth;
  const std::int32_t originY = StateOf(viewer).originY;
  const bool hShown = StateOf(viewer).hBarShown;

  viewer.LoadFile(PagesFile({{100, 100}}));
  EXPECT_EQ(StateOf(viewer).pageCount, 1u);
  EXPECT_EQ(StateOf(viewer).page, 0u);
  EXPECT_FALSE(StateOf(viewer).zoomed);
  EXPECT_EQ(StateOf(viewer).zoomPercent, 100.0);
  EXPECT_EQ(StateOf(viewer).scrollX, 0);
  EXPECT_EQ(StateOf(viewer).scrollY, 0);
  EXPECT_EQ(StateOf(viewer).displayWidth, displayWidth);
  EXPECT_EQ(StateOf(viewer).originY, originY);
  EXPECT_EQ(StateOf(viewer).hBarShown, hShown);
}

// The identifier buffer holds 2000 entries; a codec listing more must not make
// the load write past it (the sanitizer build catches a write that does).
TEST(LoadFileDimensions, MoreThanTheBufferHoldsAreNotRead) {
  // 2500 identifiers, more than the buffer holds. Bytes 0 and 1 carry the index, so every entry
  // differs and a misplaced copy is detected.
  StubScript script;
  script.dimensions.clear();
  for (std::uint32_t i = 0; i < 2500; ++i) {
    FrameDimensionId id{};
    id.bytes[0] = static_cast<std::uint8_t>(i & 0xFF);
    id.bytes[1] = static_cast<std::uint8_t>(i >> 8);
    id.bytes[15] = 0x5A;
    script.dimensions.push_back(id);
  }
  // The stub reports four frames for the selected dimension.
  script.frameCount = 4;
  auto log = std::make_shared<StubLog>();
  SimWindow window(800, 600);
  mvImage viewer(&window, StubOpener(script, log));
  EXPECT_TRUE(viewer.LoadFile("stub"));
  EXPECT_EQ(StateOf(viewer).pageCount, 4u);
  // The first and the last kept entries match the script, so the buffer was filled up to its final
  // slot and no further.
  EXPECT_EQ(ViewerFields{viewer}.DimensionIds()[0], script.dimensions[0]);
  EXPECT_EQ(ViewerFields{viewer}.DimensionIds()[mvImage::kMaxDimensions - 1],
            script.dimensions[mvImage::kMaxDimensions - 1]);
  // Pages are selected in dimension entry 0.
  ASSERT_EQ(log->selectedFrames.size(), 1u);
  // The load makes exactly one frame selection, of frame 0.
  EXPECT_EQ(log->selectedFrames[0], 0u);
}

// With an empty dimension list the load still succeeds, but it counts no pages and draws nothing.
TEST(LoadFileDimensions, NoDimensionsMeansNoPages) {
  StubScript script;
  script.dimensions.clear();
  auto log = std::make_shared<StubLog>();
  SimWindow window(800, 600);
  mvImage viewer(&window, StubOpener(script, log));
  EXPECT_TRUE(viewer.LoadFile("stub"));
  EXPECT_EQ(StateOf(viewer).pageCount, 0u);
  EXPECT_EQ(window.draws(), 0);
}

}  // namespace
}  // namespace tavik::testing
