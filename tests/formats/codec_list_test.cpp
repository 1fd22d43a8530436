// The codec list: order, the answer that stands, one open file offered to every
// factory, and that factories only ever see a checked regular file.
#include "platform/codecs/codec_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/image/problem_text.h"
#include "tests/formats/gif_writer.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

using testing::TempPath;

class StubCodec final : public ImageCodec {
 public:
  explicit StubCodec(std::uint32_t frames) : frames_(frames) {}
  const std::vector<FrameDimensionId>& Dimensions() const override { return dims_; }
  std::uint32_t FrameCount(const FrameDimensionId&) const override { return frames_; }
  Status SelectFrame(const FrameDimensionId&, std::uint32_t) override { return Status::Ok; }
  Status ActiveFrameInfo(FrameInfo*) const override { return Status::Ok; }
  Status DrawScaled(Framebuffer&, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {
    return Status::Ok;
  }
  std::optional<ImageProblem> TakeProblem() override { return std::nullopt; }

 private:
  std::vector<FrameDimensionId> dims_{kFrameDimensionPage};
  std::uint32_t frames_;
};

int firstCalls = 0;
int secondCalls = 0;
const ReadableFile* firstSaw = nullptr;  // the file each factory was last offered
const ReadableFile* secondSaw = nullptr;

char FirstByte(const ReadableFile& file) {
  char c = 0;
  return file.ReadAt(0, &c, 1) == 1 ? c : '\0';
}

// Opens files starting with 'A' (one frame); files starting with 'B' are its
// format but damaged.
std::unique_ptr<ImageCodec> FirstFactory(std::shared_ptr<const ReadableFile> file, Status* status,
                                         std::string* message) {
  ++firstCalls;
  firstSaw = file.get();
  const char c = FirstByte(*file);
  if (c == 'A') return std::make_unique<StubCodec>(1);
  *status = c == 'B' ? Status::Damaged : Status::UnknownFormat;
  if (c == 'B') *message = file->path() + ": damaged B";
  return nullptr;
}

// Opens files starting with 'A' or 'C' (two frames).
std::unique_ptr<ImageCodec> SecondFactory(std::shared_ptr<const ReadableFile> file, Status* status,
                                          std::string*) {
  ++secondCalls;
  secondSaw = file.get();
  const char c = FirstByte(*file);
  if (c == 'A' || c == 'C') return std::make_unique<StubCodec>(2);
  *status = Status::UnknownFormat;
  return nullptr;
}

std::string FileWith(const std::string& name, char first) {
  const std::string path = TempPath(name);
  testing::WriteFile(path, {static_cast<std::uint8_t>(first), 'x', 'y', 'z'});
  return path;
}

std::uint32_t FramesOf(ImageCodec& codec) {
  return codec.FrameCount(kFrameDimensionPage);
}

TEST(CodecList, FactoriesAreTriedInOrderUntilOneAnswers) {
  const CodecList codecs{&FirstFactory, &SecondFactory, nullptr};  // an empty entry is skipped

  const struct {
    char first;
    Status status;
    std::uint32_t frames;  // of the codec opened
    int firstCalls, secondCalls;
  } cases[] = {
      {'A', Status::Ok, 1, 1, 0},             // the first to open wins
      {'B', Status::Damaged, 0, 1, 0},        // its format but broken: that answer stands
      {'C', Status::Ok, 2, 1, 1},             // not the first's: the second opens it
      {'D', Status::UnknownFormat, 0, 1, 1},  // nobody's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    firstCalls = secondCalls = 0;
    firstSaw = secondSaw = nullptr;
    Status status = Status::Ok;
    std::string message;
    const std::string path = FileWith(std::string("starts-with-") + c.first, c.first);
    auto codec = OpenWithCodecs(path, codecs, &status, &message);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(codec != nullptr, c.status == Status::Ok);
    if (codec) {
      EXPECT_EQ(FramesOf(*codec), c.frames);
    }
    if (c.status == Status::Damaged) {
      EXPECT_EQ(message, path + ": damaged B");
    }
    if (c.status == Status::UnknownFormat) {
      EXPECT_EQ(message, FileProblemText(path, Status::UnknownFormat));
    }
    EXPECT_EQ(firstCalls, c.firstCalls);
    EXPECT_EQ(secondCalls, c.secondCalls);
    // The file is opened once: the second factory reads the very file the first did.
    if (c.secondCalls > 0) {
      EXPECT_EQ(secondSaw, firstSaw);
    }
  }
}

// What is not a readable regular file never reaches a factory, and nothing blocks
// on a FIFO with no writer.
TEST(CodecList, OnlyCheckedRegularFilesReachTheFactories) {
  const CodecList codecs{&FirstFactory};
  const std::string fifo = TempPath("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string directory = TempPath("folder");
  std::filesystem::create_directory(directory);
  const std::string empty = TempPath("empty");
  testing::WriteFile(empty, {});

  const struct {
    std::string path;
    Status status;
  } cases[] = {
      {fifo, Status::NotAFile},
      {directory, Status::NotAFile},
      {empty, Status::EmptyFile},
      {TempPath("missing"), Status::NotFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    firstCalls = 0;
    Status status = Status::Ok;
    std::string message;
    EXPECT_EQ(OpenWithCodecs(c.path, codecs, &status, &message), nullptr);
    EXPECT_EQ(status, c.status);
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(firstCalls, 0);
  }
}

}  // namespace
}  // namespace tavik
