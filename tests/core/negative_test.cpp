// The negative view: the page's pixels drawn inverted (not the white around
// it) whether fitted, zoomed or turned, back as they were on a second toggle,
// and kept for the window when another file opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/view_state.h"
#include "platform/codecs/codec_list.h"
#include "tests/core/core_test_util.h"
#include "tools/headless/headless_view.h"

namespace tavik::testing {
namespace {

constexpr Argb kYellow = 0xFFFFFF00u;  // blue inverted
constexpr Argb kCyan = 0xFF00FFFFu;    // red inverted
constexpr Argb kBlack = 0xFF000000u;

// The colour shown at the display rectangle's point (fx, fy), in fractions of its sides.
Argb ShownAt(HeadlessView& sim, double fx, double fy) {
  const ViewState s = sim.view().State();
  const auto x = static_cast<std::int32_t>(s.DisplayLeft() + fx * s.displayWidth);
  const auto y = static_cast<std::int32_t>(s.DisplayTop() + fy * s.displayHeight);
  return sim.window().Canvas().pixel(std::clamp(x, 0, s.clientWidth - 1),
                                     std::clamp(y, 0, s.clientHeight - 1));
}

// The halves page (blue left, red right) in a 400 x 300 window, with `setup`
// run before the negative view is switched on; the colours expected near the
// display's top-left and bottom-right corners.
struct NegativeCase {
  const char* name;
  std::vector<ViewCommand> setup;
  Argb topLeft, bottomRight;  // as shown inverted
};

class Negative : public ::testing::TestWithParam<NegativeCase> {};

TEST_P(Negative, InvertsThePageAndBack) {
  const auto& c = GetParam();
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(HalvesFile(200, 100));
  for (const ViewCommand command : c.setup) sim.view().Run(command);
  const Argb uprightLeft = ShownAt(sim, 0.1, 0.1);
  const Argb uprightRight = ShownAt(sim, 0.9, 0.9);
  const int draws = sim.window().draws();

  ASSERT_TRUE(sim.view().Run(ViewCommand::Negative));
  EXPECT_EQ(sim.window().draws() - draws, 1);
  EXPECT_TRUE(sim.view().State().negative);
  EXPECT_EQ(ShownAt(sim, 0.1, 0.1), c.topLeft);
  EXPECT_EQ(ShownAt(sim, 0.9, 0.9), c.bottomRight);
  // The white around a fitted page stays white.
  if (!sim.view().State().zoomed) {
    EXPECT_EQ(sim.window().Canvas().pixel(0, 0), kOpaqueWhite);
  }

  sim.view().Run(ViewCommand::Negative);
  EXPECT_FALSE(sim.view().State().negative);
  EXPECT_EQ(ShownAt(sim, 0.1, 0.1), uprightLeft);
  EXPECT_EQ(ShownAt(sim, 0.9, 0.9), uprightRight);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Negative,
    ::testing::Values(
        NegativeCase{"Fitted", {}, kYellow, kCyan},
        NegativeCase{"Zoomed", {ViewCommand::ZoomIn, ViewCommand::ZoomIn}, kYellow, kCyan},
        // Turned a half: red on the left.
        NegativeCase{
            "TurnedHalf", {ViewCommand::TurnClockwise, ViewCommand::TurnClockwise}, kCyan, kYellow},
        // Turned a quarter: blue above red.
        NegativeCase{"TurnedQuarter", {ViewCommand::TurnClockwise}, kYellow, kCyan}),
    [](const ::testing::TestParamInfo<NegativeCase>& param) {
      return std::string(param.param.name);
    });

TEST(Negative, IsKeptForTheWindowAcrossFilesAndPages) {
  HeadlessView sim(OpenImageFile, 400, 300);
  sim.Open(SolidPagesFile(40, 30, {kRed, 0xFFFFFFFFu}));
  sim.view().Run(ViewCommand::Negative);
  sim.view().Run(ViewCommand::PageNext);
  EXPECT_EQ(ShownAt(sim, 0.5, 0.5), kBlack);  // a white page shown black
  sim.Open(SolidPagesFile(40, 30, {kBlue}));
  EXPECT_TRUE(sim.view().State().negative);
  EXPECT_EQ(ShownAt(sim, 0.5, 0.5), kYellow);
  sim.view().Run(ViewCommand::Reload);
  EXPECT_EQ(ShownAt(sim, 0.5, 0.5), kYellow);
}

}  // namespace
}  // namespace tavik::testing
