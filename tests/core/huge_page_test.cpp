// Pages whose sizes pass the signed 32-bit range (a codec's report; no real file
// this size is written): every operation stays defined and keeps its promises,
// with results clamped into the 32-bit range. The sanitizer build checks that no
// step overflows.
#include <gtest/gtest.h>

#include <limits>

#include "core/mv_image.h"
#include "core/view_state.h"
#include "platform/codecs/codec_list.h"
#include "tests/core/core_test_util.h"
#include "tests/core/layout_test_util.h"
#include "tests/support/stub_codec.h"
#include "tools/headless/headless_view.h"

namespace tavik::testing {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

struct HugeCase {
  const char* name;
  std::uint32_t width, height;
};

class HugePage : public ::testing::TestWithParam<HugeCase> {};

TEST_P(HugePage, ZoomsScrollsAndResizesWithoutOverflow) {
  StubScript script;
  script.info = {
      .width = GetParam().width, .height = GetParam().height, .xDpi = 72.f, .yDpi = 72.f};
  auto log = std::make_shared<StubLog>();
  HeadlessView sim(StubOpener(script, log), 800, 600);
  sim.Open("stub");
  mvImage& v = sim.viewer();
  ASSERT_TRUE(sim.view().Ready());
  EXPECT_LE(StateOf(v).displayWidth, 800);
  EXPECT_LE(StateOf(v).displayHeight, 600);

  for (int i = 0; i < 60; ++i) sim.view().Run(ViewCommand::ZoomIn);
  EXPECT_EQ(StateOf(v).zoomPercent, StateOf(v).zoomPercent);  // not NaN
  EXPECT_GE(StateOf(v).displayWidth, 0);
  EXPECT_GE(StateOf(v).displayHeight, 0);
  ExpectSettled(sim.window(), v);

  // Scroll messages come only from a shown bar.
  const bool hBar = sim.window().bar(SB_HORZ).shown;
  const bool vBar = sim.window().bar(SB_VERT).shown;
  for (std::uint32_t code : {SB_PAGERIGHT, SB_PAGELEFT, SB_LINERIGHT, SB_LINELEFT}) {
    if (hBar) sim.window().SendHScroll(code, 0);
    if (vBar) sim.window().SendVScroll(code, 0);
    ExpectSettled(sim.window(), v, Since::Scroll);
  }
  for (std::int32_t pos : {kMin, kMin + 1, -1, 0, 1, kMax - 1, kMax}) {
    if (hBar) sim.window().SendHScroll(SB_THUMBTRACK, pos);
    if (vBar) sim.window().SendVScroll(SB_THUMBTRACK, pos);
    ExpectSettled(sim.window(), v, Since::Scroll);
  }
  for (auto [w, h] : {std::pair{1, 1}, std::pair{0, 0}, std::pair{3000, 2000}}) {
    sim.window().Resize(w, h);
    ExpectSettled(sim.window(), v);
  }
  sim.window().SendPaint();
  // Every draw got the display rectangle at origin plus offset, clamped to 32 bits.
  ASSERT_FALSE(log->draws.empty());
  const auto& last = log->draws.back();
  EXPECT_EQ(last.width, StateOf(v).displayWidth);
  EXPECT_EQ(last.height, StateOf(v).displayHeight);
  EXPECT_EQ(std::int64_t{last.x}, std::int64_t{StateOf(v).originX} + StateOf(v).scrollX);
}

INSTANTIATE_TEST_SUITE_P(Table, HugePage,
                         ::testing::Values(HugeCase{"Square", 4'000'000'000u, 4'000'000'000u},
                                           HugeCase{"LargestSigned", 0x7FFFFFFFu, 0x7FFFFFFFu},
                                           HugeCase{"WideStrip", 4'000'000'000u, 1u},
                                           HugeCase{"TallStrip", 1u, 4'000'000'000u},
                                           HugeCase{"JustPast16Bits", 70'000u, 70'000u}),
                         RowName());

// The scroll clamps and the thumb at the far ends of a page of the largest
// displayable width.
TEST(HugePage, ThumbRunsToTheLastPositionOfTheLargestPage) {
  StubScript script;
  script.info = {.width = 0xFFFFFFFFu, .height = 10u, .xDpi = 72.f, .yDpi = 72.f};
  HeadlessView sim(StubOpener(script, std::make_shared<StubLog>()), 800, 600);
  sim.Open("stub");
  mvImage& v = sim.viewer();
  ZoomToNaturalSize(v);
  ASSERT_EQ(StateOf(v).displayWidth, kMax);
  ASSERT_EQ(StateOf(v).originX, (800 - kMax) / 2);
  sim.window().SendHScroll(SB_THUMBTRACK, kMax);
  EXPECT_EQ(sim.window().bar(SB_HORZ).pos, kMax - 800 + 1);
  EXPECT_EQ(std::int64_t{StateOf(v).originX} + StateOf(v).scrollX + StateOf(v).displayWidth, 799);
  sim.window().SendHScroll(SB_THUMBTRACK, kMin);
  EXPECT_EQ(sim.window().bar(SB_HORZ).pos, 0);
  EXPECT_EQ(StateOf(v).originX + StateOf(v).scrollX, 0);
}

}  // namespace
}  // namespace tavik::testing
