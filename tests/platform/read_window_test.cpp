// Small reads served from one larger read of the file: the same bytes and
// counts as reading the file, from memory only within the bytes one read
// returned, and read afresh when a TIFF directory is gone to again.
#include "platform/tiff/read_window.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/image/file_access.h"
#include "platform/tiff/tiff_handle.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

constexpr std::size_t kWindow = ReadWindow::kWindowBytes;
constexpr std::size_t kLarge = ReadWindow::kSmallReadBytes + 1;
constexpr std::size_t kFileBytes = 40000;

// `size` bytes, byte i being (i * 7 + seed) mod 256, as one file's contents.
std::vector<char> Pattern(std::size_t size, std::size_t seed) {
  std::vector<char> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + seed) & 0xff);
  return bytes;
}

// Writes `bytes` over the file in place (the same inode, as an open
// descriptor sees it), from `at` on.
void WriteAt(const std::string& path, std::size_t at, const std::vector<char>& bytes) {
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(static_cast<std::streamoff>(at));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

std::string PatternFile(const std::string& name, std::size_t size) {
  const std::string path = testing::TempPath(name);
  std::ofstream(path, std::ios::binary)
      .write(Pattern(size, 3).data(), static_cast<std::streamsize>(size));
  return path;
}

struct Read {
  std::uint64_t offset;
  std::size_t size;
};

// In order, on an unchanged file: every read gives the count and the bytes a
// read of the file gives, across the window's edge, at and past the end of the
// file, and for reads too large for the window.
TEST(ReadWindow, GivesWhatTheFileGives) {
  ReadableFile file;
  ASSERT_EQ(OpenReadableFile(PatternFile("window.bin", kFileBytes), &file), Status::Ok);
  ReadWindow window(file, kFileBytes);
  const std::vector<Read> reads = {
      {100, 10},                       // fills the window at 100
      {200, 50},                       // inside it
      {100 + kWindow - 10, 10},        // ends at its last byte
      {100 + kWindow - 10, 20},        // crosses its edge: filled again there
      {kFileBytes - 5, 10},            // short at the end of the file
      {kFileBytes - 5, 5},             //
      {kFileBytes - 20, 30},           // reaches past what the last read returned
      {kFileBytes, 4},                 // at the end
      {kFileBytes + 100, 4},           // past it
      {50, kLarge},                    // too large: straight to the file
      {0, 0},                          //
      {kFileBytes - kLarge, kLarge},   //
      {kFileBytes - kLarge + 1, 100},  // after a fill that found nothing
  };
  for (const Read& read : reads) {
    SCOPED_TRACE(::testing::Message() << read.offset << "+" << read.size);
    std::vector<char> direct(read.size + 1, 'd');
    std::vector<char> windowed(read.size + 1, 'w');
    const std::int64_t want = file.ReadAt(read.offset, direct.data(), read.size);
    ASSERT_EQ(window.ReadAt(read.offset, windowed.data(), read.size), want);
    direct.resize(static_cast<std::size_t>(want));
    windowed.resize(static_cast<std::size_t>(want));
    EXPECT_EQ(windowed, direct);
  }
}

// The file is rewritten after the window was filled: a small read wholly
// inside the bytes that fill returned comes from memory (the old bytes); a read
// across its edge, a large read and any read after Forget see the file.
TEST(ReadWindow, ServesMemoryOnlyWithinOneFill) {
  const std::string path = PatternFile("rewritten.bin", kFileBytes);
  ReadableFile file;
  ASSERT_EQ(OpenReadableFile(path, &file), Status::Ok);
  ReadWindow window(file, kFileBytes);
  const std::vector<char> before = Pattern(kFileBytes, 3);
  const std::vector<char> after = Pattern(kFileBytes, 11);
  char byte = 0;
  ASSERT_EQ(window.ReadAt(1000, &byte, 1), 1);
  WriteAt(path, 0, after);

  struct Case {
    Read read;
    const std::vector<char>* expected;
  };
  const std::vector<Case> cases = {
      {{1000, 100}, &before},
      {{1000 + kWindow - 8, 8}, &before},
      {{2000, kLarge}, &after},  // and the window stays as it was:
      {{3000, 16}, &before},
      {{1000 + kWindow - 8, 9}, &after},  // across the edge: filled afresh at that offset
  };
  const auto expectRead = [&window](const Read& read, const std::vector<char>& expected) {
    SCOPED_TRACE(::testing::Message() << read.offset << "+" << read.size);
    std::vector<char> got(read.size);
    ASSERT_EQ(window.ReadAt(read.offset, got.data(), read.size),
              static_cast<std::int64_t>(read.size));
    const auto from = expected.begin() + static_cast<std::ptrdiff_t>(read.offset);
    EXPECT_EQ(got, std::vector<char>(from, from + static_cast<std::ptrdiff_t>(read.size)));
  };
  for (const Case& c : cases) expectRead(c.read, *c.expected);

  // Rewritten back: after Forget the bytes held (`after`) are not served.
  WriteAt(path, 0, before);
  window.Forget();
  expectRead({1000 + kWindow, 8}, before);
}

// A file grown past the size hint still gives whole reads; a read error gives
// -1, and a fill that failed leaves nothing to serve from memory.
TEST(ReadWindow, GrownFileAndReadErrors) {
  const std::string path = PatternFile("grown.bin", 1000);
  ReadableFile file;
  ASSERT_EQ(OpenReadableFile(path, &file), Status::Ok);
  ReadWindow window(file, 1000);
  std::vector<char> got(kLarge);
  ASSERT_EQ(window.ReadAt(990, got.data(), 8), 8);
  WriteAt(path, 1000, std::vector<char>(100, 'g'));
  ASSERT_EQ(window.ReadAt(995, got.data(), 20), 20);
  EXPECT_EQ(got[19], 'g');

  ASSERT_EQ(window.ReadAt(10, got.data(), 8), 8);
  const ReadableFile moved = std::move(file);      // `file`, still the window's, reads nothing now
  EXPECT_EQ(window.ReadAt(12, got.data(), 4), 4);  // held from before
  EXPECT_EQ(window.ReadAt(0, got.data(), kLarge), -1);
  EXPECT_EQ(window.ReadAt(1050, got.data(), 4), -1);
  EXPECT_EQ(window.ReadAt(12, got.data(), 4), -1);
}

// The file offset of the value of tag `tag` in the little-endian classic
// directory at `directory`, and the tag's type; 0 when the tag is missing.
std::uint64_t TagValueAt(const std::string& path, std::uint64_t directory, std::uint16_t tag,
                         std::uint16_t* type) {
  std::ifstream in(path, std::ios::binary);
  const auto read16 = [&in](std::uint64_t at) {
    unsigned char bytes[2] = {};
    in.seekg(static_cast<std::streamoff>(at));
    in.read(reinterpret_cast<char*>(bytes), 2);
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
  };
  const std::uint16_t entries = read16(directory);
  for (std::uint16_t i = 0; i < entries; ++i) {
    const std::uint64_t entry = directory + 2 + 12u * i;
    if (read16(entry) == tag) {
      *type = read16(entry + 2);
      return entry + 8;
    }
  }
  return 0;
}

// A handle on the TIFF at `path`; null (the test failed) when it cannot open.
std::unique_ptr<TiffHandle> OpenHandle(const std::string& path) {
  ReadableFile file;
  EXPECT_EQ(OpenReadableFile(path, &file), Status::Ok);
  Status status = Status::Ok;
  std::string error;
  auto handle = TiffHandle::Open(std::make_shared<const ReadableFile>(std::move(file)),
                                 std::uint64_t{1} << 30, &status, &error);
  EXPECT_TRUE(handle) << error;
  return handle;
}

// A directory gone to again after the file was rewritten in place is read
// from the file as it is now, not from what the handle's window held.
TEST(ReadWindow, HandleReadsDirectoryAfreshAfterRewrite) {
  const std::string path = testing::TempPath("rewritten.tif");
  ASSERT_TRUE(testing::WriteTiff(path, {{.width = 16, .height = 16}}));
  auto handle = OpenHandle(path);
  ASSERT_TRUE(handle);
  const std::uint64_t directory = TIFFCurrentDirOffset(handle->get());
  ASSERT_TRUE(handle->GoToDirectory(directory));
  std::uint32_t width = 0;
  ASSERT_EQ(TIFFGetField(handle->get(), TIFFTAG_IMAGEWIDTH, &width), 1);
  ASSERT_EQ(width, 16u);

  std::uint16_t type = 0;
  const std::uint64_t value = TagValueAt(path, directory, TIFFTAG_IMAGEWIDTH, &type);
  ASSERT_NE(value, 0u);
  ASSERT_TRUE(type == TIFF_SHORT || type == TIFF_LONG) << type;
  std::vector<char> eight(type == TIFF_SHORT ? 2 : 4, 0);
  eight[0] = 8;
  WriteAt(path, value, eight);
  ASSERT_TRUE(handle->GoToDirectory(directory));
  ASSERT_EQ(TIFFGetField(handle->get(), TIFFTAG_IMAGEWIDTH, &width), 1);
  EXPECT_EQ(width, 8u);
}

// A step to the next directory lands where the caller expects it: on the page
// the current one links to, and, when the expected offset is not that link
// (the caller was wrong about the current page), still on the expected page.
TEST(ReadWindow, HandleStepsToTheNextDirectory) {
  const std::string path = testing::TempPath("steps.tif");
  ASSERT_TRUE(testing::WriteTiff(
      path, {{.width = 16, .height = 4}, {.width = 24, .height = 4}, {.width = 32, .height = 4}}));
  auto handle = OpenHandle(path);
  ASSERT_TRUE(handle);
  std::vector<std::uint64_t> offsets{TIFFCurrentDirOffset(handle->get())};
  while (TIFFReadDirectory(handle->get())) offsets.push_back(TIFFCurrentDirOffset(handle->get()));
  ASSERT_EQ(offsets.size(), 3u);
  ASSERT_TRUE(handle->GoToDirectory(offsets[0]));
  const auto width = [&handle] {
    std::uint32_t value = 0;
    TIFFGetField(handle->get(), TIFFTAG_IMAGEWIDTH, &value);
    return value;
  };
  for (const auto& [offset, expected] : {std::pair{offsets[1], 24u}, std::pair{offsets[2], 32u},
                                         std::pair{offsets[1], 24u}, std::pair{offsets[0], 16u}}) {
    ASSERT_TRUE(handle->GoToNextDirectory(offset));
    EXPECT_EQ(TIFFCurrentDirOffset(handle->get()), offset);
    EXPECT_EQ(width(), expected);
  }
}

}  // namespace
}  // namespace tavik
