// A file opened ahead (before the program has a window to show it in) is the
// one the program's first open of that path gets, decoded already; anything
// else, and every file that cannot be opened ahead, opens and is reported as
// OpenImageFile does it.
#include "platform/codecs/file_opened_ahead.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/codecs/codec_list.h"
#include "platform/image/image.h"
#include "platform/tiff/page_prefetcher.h"
#include "tests/support/open_descriptors.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

using testing::OpenDescriptors;
using testing::PageKind;
using testing::PageSpec;
using testing::TempPath;
using testing::WriteTiff;

constexpr std::int32_t kView = 80;

PageSpec Page(PageKind kind, std::uint32_t seed) {
  return {.width = 200,
          .height = 150,
          .kind = kind,
          .compression = COMPRESSION_LZW,
          .pixel = [seed](std::uint32_t x, std::uint32_t y) -> std::uint32_t {
            return 0xFF000000u | ((x * seed) & 0xFF) << 16 | ((y + seed) & 0xFF) << 8 | (x ^ y);
          }};
}

// What an image opened through `opener` shows of its first page, and what it reports.
struct Shown {
  Status open = Status::Ok;
  std::vector<Argb> pixels;
  std::vector<std::string> problems;
};

Shown Show(const std::string& path, CodecOpener opener) {
  Shown shown;
  auto image = Image::Create(std::move(opener));
  shown.open = image->Open(path);
  if (shown.open == Status::Ok) {
    Framebuffer target(kView, kView);
    image->DrawScaled(target, 0, 0, kView, kView);
    shown.pixels.assign(target.data(), target.data() + static_cast<std::size_t>(kView) * kView);
  }
  while (auto problem = image->TakeProblem()) shown.problems.push_back(problem->message);
  return shown;
}

void ExpectSame(const Shown& got, const Shown& expected) {
  EXPECT_EQ(got.open, expected.open);
  EXPECT_EQ(got.pixels, expected.pixels);
  EXPECT_EQ(got.problems, expected.problems);
}

TEST(FileOpenedAhead, TheFirstOpenOfItsPathTakesItAndShowsTheSame) {
  if (!PagePrefetcher::Worthwhile()) GTEST_SKIP() << "only one core: nothing is opened ahead";
  const std::string path = TempPath("ahead.tif");
  const std::string other = TempPath("ahead-other.tif");
  ASSERT_TRUE(WriteTiff(path, {Page(PageKind::Rgb8, 3), Page(PageKind::Gray8, 5)}));
  ASSERT_TRUE(WriteTiff(other, {Page(PageKind::Rgb8, 7)}));
  const Shown expected = Show(path, OpenImageFile);
  const Shown expectedOther = Show(other, OpenImageFile);
  ASSERT_FALSE(expected.pixels.empty());

  const std::size_t descriptors = OpenDescriptors();
  {
    const FileOpenedAhead ahead(path);
    ExpectSame(Show(other, OpenerWithFileAhead(ImageCodecs())), expectedOther);
    // The codec opened ahead: this open reads no file of its own.
    Status status = Status::Ok;
    std::string message;
    const std::size_t held = OpenDescriptors();
    std::unique_ptr<ImageCodec> taken = OpenerWithFileAhead(ImageCodecs())(path, &status, &message);
    EXPECT_EQ(status, Status::Ok);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(OpenDescriptors(), held) << "the file was opened again";
    taken.reset();
    // Taken once: the same path again opens afresh, and shows the same.
    ExpectSame(Show(path, OpenerWithFileAhead(ImageCodecs())), expected);
  }
  // An image shown through the opener shows what OpenImageFile shows.
  {
    const FileOpenedAhead ahead(path);
    ExpectSame(Show(path, OpenerWithFileAhead(ImageCodecs())), expected);
  }
  // Never taken: dropped with everything it opened.
  { const FileOpenedAhead ahead(path); }
  EXPECT_EQ(OpenDescriptors(), descriptors);
  // With none there, the opener opens as OpenImageFile does.
  ExpectSame(Show(path, OpenerWithFileAhead(ImageCodecs())), expected);
}

// Files that cannot be opened ahead are opened, and reported, as usual.
TEST(FileOpenedAhead, FilesItCannotOpenAreReportedAsUsual) {
  const std::string missing = TempPath("ahead-missing.tif");
  std::remove(missing.c_str());
  const std::string text = TempPath("ahead-text.tif");
  std::ofstream(text) << "not an image at all";
  const std::string cut = TempPath("ahead-cut.tif");
  ASSERT_TRUE(WriteTiff(cut, {Page(PageKind::Rgb8, 9)}));
  std::filesystem::resize_file(cut, 12);
  for (const std::string& path : {missing, text, cut}) {
    SCOPED_TRACE(path);
    const Shown expected = Show(path, OpenImageFile);
    EXPECT_NE(expected.open, Status::Ok);
    const FileOpenedAhead ahead(path);
    ExpectSame(Show(path, OpenerWithFileAhead(ImageCodecs())), expected);
  }
}

}  // namespace
}  // namespace tavik
