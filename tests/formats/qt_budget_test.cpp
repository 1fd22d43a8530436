// The per-page memory budget applies to the Qt codec as to the TIFF codec: a
// frame whose decoded pixels would pass it is not decoded, and the user is told.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/codecs/codec_list.h"
#include "platform/image/image.h"
#include "platform/qt_codec/qt_image_codec.h"
#include "tests/formats/gif_writer.h"
#include "tests/formats/qt_test_files.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

using testing::TempPath;

// Sets TAVIKVIEW_MAX_PAGE_MB for one test and restores what was there.
class ScopedBudget {
 public:
  explicit ScopedBudget(std::optional<std::string> megabytes) {
    if (const char* old = std::getenv(kName)) old_ = old;
    if (megabytes)
      setenv(kName, megabytes->c_str(), 1);
    else
      unsetenv(kName);
  }
  ~ScopedBudget() {
    if (old_)
      setenv(kName, old_->c_str(), 1);
    else
      unsetenv(kName);
  }
  ScopedBudget(const ScopedBudget&) = delete;
  ScopedBudget& operator=(const ScopedBudget&) = delete;

 private:
  static constexpr const char* kName = "TAVIKVIEW_MAX_PAGE_MB";
  std::optional<std::string> old_;
};

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// A real small PNG whose header then claims `width` x `height`, its checksum
// made right again so that only the size lies.
std::vector<std::uint8_t> PngClaimingSize(std::uint32_t width, std::uint32_t height) {
  QImage tiny(4, 4, QImage::Format_RGB32);
  tiny.fill(0xFF808080u);
  const QByteArray encoded = testing::EncodeQtImage(tiny, "png");
  std::vector<std::uint8_t> bytes(encoded.begin(), encoded.end());
  // Signature (8), IHDR length (4), "IHDR" (4), width, height, 5 more bytes, CRC.
  PutBigEndian32(&bytes[16], width);
  PutBigEndian32(&bytes[20], height);
  PutBigEndian32(&bytes[29], Crc32(&bytes[12], 17));
  return bytes;
}

struct BudgetCase {
  const char* what;
  std::optional<std::string> budgetMb;  // nullopt: the variable unset (1 GiB)
  int width, height;                    // real pixels written
  Status expected;
};

// 4 bytes per decoded pixel: 1024 x 300 needs 1.17 MiB.
const BudgetCase kBudgetCases[] = {
    {"within the default", std::nullopt, 1024, 300, Status::Ok},
    {"over a lowered budget", "1", 1024, 300, Status::TooLarge},
    {"within a raised budget", "2", 1024, 300, Status::Ok},
    {"an unusable value keeps the default", "lots", 1024, 300, Status::Ok},
};

TEST(QtCodecBudget, PagesOverTheBudgetAreNotDecodedAndAreReported) {
  for (const BudgetCase& c : kBudgetCases) {
    SCOPED_TRACE(c.what);
    ScopedBudget budget(c.budgetMb);
    QImage source(c.width, c.height, QImage::Format_RGB32);
    source.fill(0xFF204080u);
    const std::string path = TempPath("budget.png");
    ASSERT_TRUE(testing::WriteQtImage(path, source, "png"));
    auto image = Image::Create(CodecListOpener(ImageCodecs(&OpenQtImageCodec)));
    ASSERT_EQ(image->Open(path), Status::Ok);
    FrameInfo info;
    EXPECT_EQ(image->GetFrameInfo(&info), Status::Ok);
    EXPECT_EQ(info.width, static_cast<std::uint32_t>(c.width));
    EXPECT_EQ(info.height, static_cast<std::uint32_t>(c.height));
    Framebuffer target(8, 8);
    EXPECT_EQ(image->DrawScaled(target, 0, 0, 8, 8), c.expected);
    EXPECT_EQ(target.pixel(4, 4), c.expected == Status::Ok ? 0xFF204080u : kOpaqueWhite);
    const auto problem = image->TakeProblem();
    EXPECT_EQ(problem.has_value(), c.expected != Status::Ok);
    if (problem) {
      EXPECT_EQ(problem->status, Status::TooLarge);
      EXPECT_NE(problem->message.find("page 1 is too large"), std::string::npos)
          << problem->message;
    }
  }
}

// Headers that claim far more pixels than the file holds are refused from the
// header alone: nothing of their size is ever allocated (a sanitizer build would
// fail the test on an attempt to).
TEST(QtCodecBudget, HeaderClaimingAHugePageIsRefusedBeforeReading) {
  const std::string pngPath = TempPath("claims-60000x60000.png");
  ASSERT_TRUE(testing::WriteFile(pngPath, PngClaimingSize(60000, 60000)));

  // Two 1 x 1 frames on a 4000 x 4000 screen: each frame decodes screen-sized.
  testing::GifSpec gif;
  gif.screenWidth = 4000;
  gif.screenHeight = 4000;
  gif.palette = {0xFFFFFF};
  gif.frames.push_back({0, 0, 1, 1, {0}});
  gif.frames.push_back({0, 0, 1, 1, {0}});
  const std::string gifPath = TempPath("screen-4000x4000.gif");
  ASSERT_TRUE(testing::WriteFile(gifPath, testing::EncodeGif(gif)));

  const struct {
    std::string path;
    std::optional<std::string> budgetMb;
    std::uint32_t width;
  } cases[] = {
      {pngPath, std::nullopt, 60000},  // 13.4 GiB decoded against the default 1 GiB
      {gifPath, "32", 4000},           // 61 MiB per frame against 32 MiB
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ScopedBudget budget(c.budgetMb);
    auto image = Image::Create(CodecListOpener(ImageCodecs(&OpenQtImageCodec)));
    ASSERT_EQ(image->Open(c.path), Status::Ok);
    FrameDimensionId dimension;
    ASSERT_EQ(image->GetFrameDimensionsList(&dimension, 1), Status::Ok);
    std::uint32_t frames = 0;
    image->GetFrameCount(dimension, &frames);
    EXPECT_GE(frames, 1u);
    for (std::uint32_t i = 0; i < frames; ++i) {
      ASSERT_EQ(image->SelectActiveFrame(dimension, i), Status::Ok);
      FrameInfo info;
      EXPECT_EQ(image->GetFrameInfo(&info), Status::Ok);
      EXPECT_EQ(info.width, c.width);
      Framebuffer target(4, 4);
      EXPECT_EQ(image->DrawScaled(target, 0, 0, 4, 4), Status::TooLarge);
      const auto problem = image->TakeProblem();
      ASSERT_TRUE(problem.has_value());
      EXPECT_EQ(problem->status, Status::TooLarge);
    }
  }
}

}  // namespace
}  // namespace tavik
