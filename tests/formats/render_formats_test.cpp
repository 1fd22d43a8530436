// tavikview-render registers the Qt codec: an animated GIF opens in it with its
// frames as pages, as in the desktop viewer.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QImage>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/formats/gif_writer.h"
#include "tests/formats/qt_test_files.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

// A missing or unreadable file yields an empty string, so the searches below fail and print
// nothing.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(RenderTool, OpensAnAnimatedGifFrameByFrame) {
  testing::GifSpec animation;
  animation.screenWidth = 6;
  animation.screenHeight = 4;
  animation.palette = {0xFF0000, 0x00FF00};
  // 24 is 6 × 4 pixels. The first frame is all palette index 0 (red) and the second all index 1
  // (green).
  animation.frames.push_back({0, 0, 6, 4, std::vector<std::uint8_t>(24, 0)});
  animation.frames.push_back({0, 0, 6, 4, std::vector<std::uint8_t>(24, 1)});
  const std::string gif = testing::TempPath("two-frames.gif");
  ASSERT_TRUE(testing::WriteFile(gif, testing::EncodeGif(animation)));
  const std::string state = testing::TempPath("state.jsonl");
  // The "--do next" step moves the tool to the second frame. As a result, the state file should
  // record both page 0 and page 1 of two pages. Every path is single-quoted for the shell.
  const std::string command = std::string("'") + TAVIKVIEW_RENDER + "' --client 60x40 --do next" +
                              " --state '" + state + "' '" + gif + "'";
  const int status = std::system(command.c_str());
  // std::system returns a wait status. Its exit code is only meaningful after a normal exit.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string lines = ReadText(state);
  EXPECT_NE(lines.find("\"pages\":2,\"page\":0"), std::string::npos) << lines;
  EXPECT_NE(lines.find("\"pages\":2,\"page\":1"), std::string::npos) << lines;
  // The reported image size is the frame size, 6 by 4, not the 60x40 client area.
  EXPECT_NE(lines.find("\"image\":[6,4]"), std::string::npos) << lines;
}

// A JPEG with EXIF Orientation 6 is shown turned in the render tool too.
TEST(RenderTool, ShowsAJpegTurnedByItsExifOrientation) {
  QImage source(40, 20, QImage::Format_RGB32);
  source.fill(0xFFFF0000u);
  // Orientation 6 is a quarter turn, so the 40 × 20 image should be reported as 20 wide and 40
  // high.
  const QByteArray bytes = testing::WithExifOrientation(testing::EncodeQtImage(source, "jpeg"), 6);
  const std::string jpeg = testing::TempPath("turned.jpg");
  ASSERT_TRUE(testing::WriteFile(jpeg, std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
  const std::string state = testing::TempPath("turned.jsonl");
  const std::string command = std::string("'") + TAVIKVIEW_RENDER + "' --client 60x60 --state '" +
                              state + "' '" + jpeg + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string lines = ReadText(state);
  EXPECT_NE(lines.find("\"image\":[20,40]"), std::string::npos) << lines;
}

}  // namespace
}  // namespace tavik
