/*
 * Tests the JSON pieces of the render tool's state output: ShortestDouble, JsonString, and
 * StateLine after a two-page TIFF is opened in an 800x600 HeadlessView.
 */
#include "tools/render/state_json.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/codecs/codec_list.h"
#include "tests/support/tiff_writer.h"
#include "tools/headless/headless_view.h"

namespace tavik::render {
namespace {

TEST(StateJson, ZoomIsTheShortestTextThatReadsBackExactly) {
  // The values include zoom ratios such as 600 * 100 / 1100, and 0.1 + 0.2, which is not the
  // double 0.3. Both need long texts to read back exactly.
  const double values[] = {
      100.0, 54.54545454545455, 600 * 100.0 / 1100, 90.75, 0.0, 1e-7, 363 * 100.0 / 400,
      17.5,  0.1 + 0.2};
  for (const double value : values) {
    const std::string text = ShortestDouble(value);
    SCOPED_TRACE(text);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), value);
    // No shorter text of the same value: dropping the last digit must change it.
    if (text.size() > 1 && text.find('e') == std::string::npos &&
        text.find('.') != std::string::npos) {
      EXPECT_NE(std::strtod(text.substr(0, text.size() - 1).c_str(), nullptr), value);
    }
  }
  EXPECT_EQ(ShortestDouble(100.0), "100");
  // NaN has no JSON number form, so it is written as null.
  EXPECT_EQ(ShortestDouble(std::numeric_limits<double>::quiet_NaN()), "null");
}

TEST(StateJson, StringsAreEscaped) {
  EXPECT_EQ(JsonString("vscroll:5:10"), "\"vscroll:5:10\"");
  EXPECT_EQ(JsonString("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\u000a\\u0001\"");
}

// Keys come in the documented order, each once, with the viewer's and the
// window's values.
TEST(StateJson, LineHasEveryKeyInOrder) {
  const std::string path = testing::TempPath("state.tif");
  ASSERT_TRUE(
      testing::WriteTiff(path, {{.width = 850, .height = 1100}, {.width = 40, .height = 30}}));
  HeadlessView session(OpenImageFile, 800, 600);
  session.Open(path);
  const std::string line = StateLine("open", session.view().State(), session.window());

  const std::vector<std::string> keys = {"op",     "pages",   "page",   "zoom",   "zoomed",
                                         "image",  "display", "origin", "scroll", "flags",
                                         "client", "hbar",    "vbar",   "draws",  "clears"};
  std::size_t at = 0;
  for (const std::string& key : keys) {
    // Each search starts just past the previous key, so a key that occurs only earlier in the line
    // fails the order check.
    const std::size_t found = line.find("\"" + key + "\":", at);
    ASSERT_NE(found, std::string::npos) << key << " in " << line;
    at = found + 1;
  }
  EXPECT_EQ(line.front(), '{');
  EXPECT_EQ(line.back(), '}');
  EXPECT_NE(line.find("\"op\":\"open\",\"pages\":2,\"page\":0,"), std::string::npos) << line;
  // The 850x1100 first page fitted into 800x600 is bound by its height. 850 * 600 / 1100 = 463.6
  // gives width 463, and (800 - 463) / 2 = 168.5 gives origin 168.
  EXPECT_NE(line.find("\"display\":[463,600],\"origin\":[168,0]"), std::string::npos) << line;
  EXPECT_NE(line.find("\"flags\":[false,false],\"client\":[800,600]"), std::string::npos) << line;
  EXPECT_NE(line.find("\"hbar\":{\"shown\":false,\"min\":0,\"max\":0,\"page\":0,\"pos\":0}"),
            std::string::npos)
      << line;
  EXPECT_NE(line.find("\"draws\":2,\"clears\":2}"), std::string::npos) << line;
}

}  // namespace
}  // namespace tavik::render
