// The installed freedesktop thumbnailer, run as a file manager runs it: the
// build is installed into a staging folder (DESTDIR), the Exec line of the
// installed .thumbnailer is filled in (%s size, %i input, %o output) and run
// with the staged programs first on PATH.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/tiff_writer.h"
#include "tests/tools/png_file.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (const char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

int RunShell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Thumbnailer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    stage_ = new std::string(testing::TempPath("stage"));
    const std::string install = "DESTDIR=" + Quote(*stage_) + " " + Quote(CMAKE_COMMAND) +
                                " --install " + Quote(TAVIK_BUILD_DIR) +
                                " --prefix /usr >/dev/null";
    installed_ = RunShell(install) == 0;
  }
  static void TearDownTestSuite() {
    delete stage_;
    stage_ = nullptr;
  }

  // The installed entry's Exec line, filled in; empty when it cannot be read.
  static std::string ExecLine(const std::string& size, const std::string& input,
                              const std::string& output) {
    std::ifstream entry(*stage_ + "/usr/share/thumbnailers/com.halvorind.TavikView.thumbnailer");
    std::string line, exec;
    while (std::getline(entry, line)) {
      if (line.rfind("Exec=", 0) == 0) exec = line.substr(5);
    }
    std::istringstream words(exec);
    std::string command, word;
    while (words >> word) {
      if (word == "%s") word = size;
      if (word == "%i") word = input;
      if (word == "%o") word = output;
      command += (command.empty() ? "" : " ") + Quote(word);
    }
    if (command.empty()) return {};
    return "PATH=" + Quote(*stage_ + "/usr/bin") + ":\"$PATH\" " + command;
  }

  static std::string* stage_;
  static bool installed_;
};

std::string* Thumbnailer::stage_ = nullptr;
bool Thumbnailer::installed_ = false;

// The fax sample's pixels are twice as tall as wide: its thumbnail has the
// corrected proportions (830 x 1143 fitted into 256), and the circle on it is
// as wide as it is tall.
TEST_F(Thumbnailer, FaxPageComesOutInItsTrueProportions) {
  ASSERT_TRUE(installed_);
  const std::string out = testing::TempPath("fax-thumbnail.png");
  const std::string command = ExecLine("256", TAVIK_FAX_SAMPLE, out);
  ASSERT_FALSE(command.empty()) << "no Exec line in the installed thumbnailer";
  ASSERT_EQ(RunShell(command), 0) << command;
  const testing::Png png = testing::ReadPng(out);
  EXPECT_EQ(png.height, 256u);
  EXPECT_NEAR(static_cast<double>(png.width), 256.0 * 830 / 1143, 1.0);
  EXPECT_FALSE(png.alpha) << "an opaque page has no alpha channel";
  // The circle is the only ink in the lower left quarter: its bounding box.
  std::uint32_t left = png.width, right = 0, top = png.height, bottom = 0;
  for (std::uint32_t y = png.height / 2; y < png.height; ++y) {
    for (std::uint32_t x = 0; x < png.width / 2; ++x) {
      if ((png.at(x, y) & 0xFF) > 128) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_LT(left, right);
  const int across = static_cast<int>(right - left + 1);
  const int down = static_cast<int>(bottom - top + 1);
  EXPECT_GT(across, 40);
  EXPECT_NEAR(across, down, 3) << "the circle is " << across << " x " << down;
}

// A file that cannot be shown fails, and leaves no picture for the file
// manager to take for a thumbnail.
TEST_F(Thumbnailer, BrokenFileFailsWithoutAPicture) {
  ASSERT_TRUE(installed_);
  const std::string broken = testing::TempPath("broken.tif");
  {
    std::ifstream in(TAVIK_FAX_SAMPLE, std::ios::binary);
    std::vector<char> head(2000);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::ofstream(broken, std::ios::binary).write(head.data(), in.gcount());
  }
  const std::string out = testing::TempPath("broken-thumbnail.png");
  const std::string command = ExecLine("128", broken, out);
  ASSERT_FALSE(command.empty());
  EXPECT_NE(RunShell(command + " 2>/dev/null"), 0);
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace tavik
