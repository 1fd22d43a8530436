/*
 * Writes a three-page TIFF, opens it in an 800 x 600 simulated window through the driver's initial
 * update, and checks the first page's fit. A 850 x 1100 page is limited by the height: 850 × 600 /
 * 1100 = 463.6 gives 463 x 600, centred at (800 − 463) / 2 = 168, and the corner outside the page
 * stays opaque white.
 */
#include <gtest/gtest.h>

#include "core/view_driver.h"
#include "core/view_state.h"
#include "platform/codecs/codec_list.h"
#include "platform/window/sim_window.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

TEST(Smoke, ThreePageFileOpensFittedAndCentred) {
  const std::string path = testing::TempPath("three.tif");
  ASSERT_TRUE(testing::WriteTiff(path, {{.width = 850, .height = 1100},
                                        {.width = 200, .height = 100},
                                        {.width = 300, .height = 300}}));
  SimWindow window(800, 600);
  ViewDriver view(OpenImageFile);
  view.InitialUpdate(&window, path);
  const mvImage* v = view.viewer();
  ASSERT_TRUE(view.Ready());
  EXPECT_EQ(StateOf(*v).pageCount, 3u);
  EXPECT_EQ(StateOf(*v).displayWidth, 463);
  EXPECT_EQ(StateOf(*v).displayHeight, 600);
  EXPECT_EQ(StateOf(*v).originX, 168);
  EXPECT_EQ(window.Canvas().pixel(0, 0), kOpaqueWhite);
}

}  // namespace
}  // namespace tavik
