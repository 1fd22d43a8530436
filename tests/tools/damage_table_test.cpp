// One sound page per compression and layout the TIFF codec reads, and the same
// page with the same bytes overwritten in the middle of its first strip or
// tile. Whatever road the page takes (decoded on the caller's thread or by the
// background decoder, drawn from its blocks, rendered, thumbnailed), the damage
// is told, and everything the damage did not reach is drawn as the sound
// page draws it. Some decoders say of broken data only through libtiff's
// message handlers while the read itself succeeds; those are the cases this
// table is for.
//
// Uncompressed pages are not in the table: overwritten samples are just other
// pixels, and nothing can tell them from the picture.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <tiffio.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codecs/codec_list.h"
#include "platform/image/image.h"
#include "tests/support/decode_watch.h"
#include "tests/support/scoped_env.h"
#include "tests/support/tiff_writer.h"
#include "tests/tools/png_file.h"
#include "tests/tools/run_render.h"

namespace tavik {
namespace {

using testing::PageKind;
using testing::PageSpec;
using testing::TempPath;

// Pages of four strips of 64 rows, or six tiles of 128 x 128.
constexpr std::uint32_t kWidth = 384;
constexpr std::uint32_t kHeight = 256;
constexpr std::uint32_t kRowsPerStrip = 64;
constexpr std::uint32_t kTile = 128;
constexpr std::size_t kOverwrite = 128;  // bytes

// What a decoder can tell of the damage.
enum class Sees {
  // It notices, and keeps the rows it decoded before it met the damage.
  DamageAndRowsAbove,
  // It notices, but yields nothing of a damaged block: LERC checks a whole
  // block before it gives a pixel of it.
  DamageOnly,
  // It may decode the overwritten bytes as other pixels and say nothing:
  // libtiff writes ZSTD frames without a checksum and stores their literals
  // raw when they do not shrink, and lossy WebP's coded data has no check at
  // all, so such damage cannot be told from the picture. Only the blocks the
  // damage did not reach are checked; where the decoder does notice, the
  // viewer reports it as for any other row.
  Nothing,
};

struct Row {
  const char* name;
  std::uint16_t compression;
  PageKind kind;
  bool tiled;
  Sees sees = Sees::DamageAndRowsAbove;
  std::optional<std::uint32_t> group3Options = std::nullopt;
};

const std::vector<Row>& Table() {
  static const std::vector<Row> rows = {
      {"packbits-strips-gray8", COMPRESSION_PACKBITS, PageKind::Gray8, false},
      {"packbits-tiles-bilevel", COMPRESSION_PACKBITS, PageKind::Bilevel, true},
      {"lzw-strips-rgb8", COMPRESSION_LZW, PageKind::Rgb8, false},
      {"lzw-tiles-gray8", COMPRESSION_LZW, PageKind::Gray8, true},
      {"lzw-strips-bilevel", COMPRESSION_LZW, PageKind::Bilevel, false},
      {"deflate-strips-gray8", COMPRESSION_ADOBE_DEFLATE, PageKind::Gray8, false},
      {"deflate-tiles-rgb8", COMPRESSION_ADOBE_DEFLATE, PageKind::Rgb8, true},
      {"g3-1d-strips", COMPRESSION_CCITTFAX3, PageKind::Bilevel, false, Sees::DamageAndRowsAbove,
       0u},
      {"g3-2d-strips", COMPRESSION_CCITTFAX3, PageKind::Bilevel, false, Sees::DamageAndRowsAbove,
       std::uint32_t{GROUP3OPT_2DENCODING}},
      {"g4-strips", COMPRESSION_CCITTFAX4, PageKind::Bilevel, false},
      {"g4-tiles", COMPRESSION_CCITTFAX4, PageKind::Bilevel, true},
      {"jpeg-strips-rgb8", COMPRESSION_JPEG, PageKind::Rgb8, false},
      {"jpeg-tiles-rgb8", COMPRESSION_JPEG, PageKind::Rgb8, true},
      {"jpeg-strips-gray8", COMPRESSION_JPEG, PageKind::Gray8, false},
      {"zstd-strips-rgb8", COMPRESSION_ZSTD, PageKind::Rgb8, false, Sees::Nothing},
      {"zstd-tiles-gray8", COMPRESSION_ZSTD, PageKind::Gray8, true, Sees::Nothing},
      {"webp-strips-rgb8", COMPRESSION_WEBP, PageKind::Rgb8, false, Sees::Nothing},
      {"webp-tiles-rgb8", COMPRESSION_WEBP, PageKind::Rgb8, true, Sees::Nothing},
      {"lerc-strips-gray8", COMPRESSION_LERC, PageKind::Gray8, false, Sees::DamageOnly},
      {"lerc-tiles-rgb8", COMPRESSION_LERC, PageKind::Rgb8, true, Sees::DamageOnly},
  };
  return rows;
}

// Blocks of 8 x 8 pixels in colours from a hash, and on a bilevel page black
// where the hash says so: content every codec has work with, so that the
// middle of the first block's data is well inside its rows.
std::uint32_t Pixel(std::uint32_t x, std::uint32_t y) {
  std::uint32_t h = (x / 8) * 0x9E3779B1u ^ (y / 8 + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return 0xFF000000u | (h & 0xF0F0F0u);
}

// Finer, as print is, so that a fax strip holds enough data.
std::uint32_t BilevelPixel(std::uint32_t x, std::uint32_t y) {
  return (Pixel(x * 4, y * 4) & 0x80u) != 0 ? 0xFF000000u : 0xFFFFFFFFu;
}

// The overwrite: the same bytes for every row, from a fixed-seed generator.
std::string Junk() {
  std::string bytes;
  std::uint32_t state = 0x2545F491u;
  for (std::size_t i = 0; i < kOverwrite; ++i) {
    state = state * 1664525u + 1013904223u;
    bytes += static_cast<char>(state >> 24);
  }
  return bytes;
}

struct Fixture {
  std::string sound;
  std::string damaged;
  std::uint32_t blockWidth = 0;   // the first block, in page pixels
  std::uint32_t blockHeight = 0;  // page pixels
};

std::optional<Fixture> WriteFixture(const Row& row, std::uint32_t width, std::uint32_t height) {
  Fixture fixture;
  fixture.sound = TempPath(std::string(row.name) + "-sound.tif");
  fixture.damaged = TempPath(std::string(row.name) + "-damaged.tif");
  const PageSpec page{
      .width = width,
      .height = height,
      .kind = row.kind,
      .compression = row.compression,
      .group3Options = row.group3Options,
      .tileSize = row.tiled ? kTile : 0,
      .rowsPerStrip = row.tiled ? 0 : kRowsPerStrip,
      .jpegYCbCr = row.compression == COMPRESSION_JPEG && row.kind == PageKind::Rgb8,
      .pixel = row.kind == PageKind::Bilevel ? BilevelPixel : Pixel};
  if (!testing::WriteTiff(fixture.sound, {page})) return std::nullopt;
  std::uint64_t offset = 0;
  std::uint64_t bytes = 0;
  {
    TIFF* tif = TIFFOpen(fixture.sound.c_str(), "r");
    if (tif == nullptr) return std::nullopt;
    offset = TIFFGetStrileOffset(tif, 0);
    bytes = TIFFGetStrileByteCount(tif, 0);
    TIFFClose(tif);
  }
  fixture.blockWidth = row.tiled ? kTile : width;
  fixture.blockHeight = row.tiled ? kTile : kRowsPerStrip;
  // The overwrite must lie inside the block's data.
  if (bytes < 2 * kOverwrite) return std::nullopt;
  std::filesystem::copy_file(fixture.sound, fixture.damaged);
  std::fstream file(fixture.damaged, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(static_cast<std::streamoff>(offset + bytes / 2));
  const std::string junk = Junk();
  file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  if (!file) return std::nullopt;
  return fixture;
}

// The row's sound and damaged files; a failure of the test when they cannot be made.
std::optional<Fixture> MakeFixture(const Row& row, std::uint32_t width, std::uint32_t height) {
  auto fixture = WriteFixture(row, width, height);
  if (!fixture) ADD_FAILURE() << "the fixture could not be made";
  return fixture;
}

// Pixels the damage cannot have reached: the blocks other than the first, and
// the first block's top eighth where the decoder keeps rows above the damage
// (well above the middle of its data, and clear of the next row of JPEG
// blocks, whose colour a row above is smoothed with).
bool Untouched(const Row& row, const Fixture& fixture, std::uint32_t x, std::uint32_t y) {
  if (x >= fixture.blockWidth || y >= fixture.blockHeight) return true;
  return row.sees == Sees::DamageAndRowsAbove && y < fixture.blockHeight / 8;
}

// How many untouched pixels of `damaged` differ from `sound` (both the page at
// 100%, `width` x `height`, through `at`), and whether any pixel differs at all.
template <typename At>
int UntouchedDifferences(const Row& row, const Fixture& fixture, std::uint32_t width,
                         std::uint32_t height, At at) {
  int wrong = 0;
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      if (Untouched(row, fixture, x, y) && at(true, x, y) != at(false, x, y)) ++wrong;
    }
  }
  return wrong;
}

std::string PageDamagedText(const std::string& path) {
  return path + ": page 1 is damaged; only part of it could be shown";
}

struct Drawn {
  std::vector<ImageProblem> problems;
  std::unique_ptr<Framebuffer> pixels;
};

// The page drawn at 100% by an image opened with `opener`, and what it told.
Drawn DrawInViewer(const CodecOpener& opener, const std::string& path, std::uint32_t width,
                   std::uint32_t height) {
  Drawn drawn;
  auto image = Image::Create(opener);
  EXPECT_EQ(image->Open(path), Status::Ok);
  const auto w = static_cast<std::int32_t>(width);
  const auto h = static_cast<std::int32_t>(height);
  drawn.pixels = std::make_unique<Framebuffer>(w, h);
  image->DrawScaled(*drawn.pixels, 0, 0, w, h);
  while (auto problem = image->TakeProblem()) drawn.problems.push_back(std::move(*problem));
  return drawn;
}

// The viewer's verdict on one row, by the road `opener` takes.
void ExpectToldAndDrawnAround(const Row& row, const Fixture& fixture, const CodecOpener& opener,
                              std::uint32_t width, std::uint32_t height) {
  const Drawn sound = DrawInViewer(opener, fixture.sound, width, height);
  EXPECT_TRUE(sound.problems.empty()) << sound.problems[0].message;
  const Drawn damaged = DrawInViewer(opener, fixture.damaged, width, height);
  if (row.sees != Sees::Nothing || !damaged.problems.empty()) {
    ASSERT_EQ(damaged.problems.size(), 1u);
    EXPECT_EQ(damaged.problems[0].status, Status::Damaged);
    EXPECT_EQ(damaged.problems[0].message, PageDamagedText(fixture.damaged));
  }
  const int wrong =
      UntouchedDifferences(row, fixture, width, height, [&](bool isSound, auto x, auto y) {
        return (isSound ? sound : damaged)
            .pixels->pixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
      });
  EXPECT_EQ(wrong, 0) << "pixels the damage did not reach differ from the sound page's";
}

using testing::RunResult;

RunResult RunRender(const std::vector<std::string>& args) {
  return testing::RunProgram(TAVIKVIEW_RENDER, args);
}

TEST(DamageTable, EveryCompressionAndLayoutTellsTheDamageAndDrawsTheRestAsSound) {
  testing::DecodeWatch background(std::chrono::milliseconds(0), /*decodeFirstPageAtOnce=*/true);
  for (const Row& row : Table()) {
    SCOPED_TRACE(row.name);
    const auto fixture = MakeFixture(row, kWidth, kHeight);
    if (!fixture) continue;

    // The viewer: the page decoded on the caller's thread, and on the
    // background decoder (as at start-up, when there is a second core).
    ExpectToldAndDrawnAround(row, *fixture, OpenImageFile, kWidth, kHeight);
    ExpectToldAndDrawnAround(row, *fixture, background.Opener(), kWidth, kHeight);

    // The render tool, its client area the page's size: the damage told on
    // standard error and in the exit status, the PNG written all the same.
    const std::string client = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    const std::string soundPng = TempPath(std::string(row.name) + "-sound.png");
    const std::string damagedPng = TempPath(std::string(row.name) + "-damaged.png");
    const RunResult sound = RunRender({"--client", client, "--png", soundPng, fixture->sound});
    EXPECT_EQ(sound.exitCode, 0) << sound.err;
    const RunResult damaged =
        RunRender({"--client", client, "--png", damagedPng, fixture->damaged});
    const bool told = row.sees != Sees::Nothing || damaged.exitCode != 0;
    if (told) {
      EXPECT_EQ(damaged.exitCode, 3) << damaged.err;
      EXPECT_EQ(damaged.err, "tavikview-render: " + PageDamagedText(fixture->damaged) + "\n");
    }
    const testing::Png soundPixels = testing::ReadPng(soundPng);
    const testing::Png damagedPixels = testing::ReadPng(damagedPng);
    ASSERT_EQ(soundPixels.width, kWidth);
    ASSERT_EQ(damagedPixels.width, kWidth);
    const int wrong =
        UntouchedDifferences(row, *fixture, kWidth, kHeight, [&](bool isSound, auto x, auto y) {
          return (isSound ? soundPixels : damagedPixels).at(x, y);
        });
    EXPECT_EQ(wrong, 0) << "rendered pixels the damage did not reach differ";

    // The thumbnailer: no PNG, so the file manager shows its own icon.
    const std::string thumbnail = TempPath(std::string(row.name) + "-thumb.png");
    EXPECT_EQ(RunRender({"--thumbnail", "64", "--png", thumbnail, fixture->sound}).exitCode, 0);
    std::filesystem::remove(thumbnail);
    const RunResult thumbnailed =
        RunRender({"--thumbnail", "64", "--png", thumbnail, fixture->damaged});
    if (told) {
      EXPECT_EQ(thumbnailed.exitCode, 3) << thumbnailed.err;
      EXPECT_EQ(thumbnailed.err, "tavikview-render: " + PageDamagedText(fixture->damaged) + "\n");
      EXPECT_FALSE(std::filesystem::exists(thumbnail));
    }
  }
}

// Large pages are drawn from their tiles or strips, never decoded whole: the
// same damage is told and the same rest drawn on that road too. (Bilevel
// pages would need tens of millions of pixels to take it.)
TEST(DamageTable, PagesDrawnFromTheirBlocksTellTheDamageToo) {
  const testing::ScopedEnv tiled("TAVIKVIEW_TILED_PAGE_MB", "1");
  const testing::ScopedEnv strips("TAVIKVIEW_STRIP_PAGE_MB", "1");
  constexpr std::uint32_t kLargeWidth = 1280;  // 1.25 MB a page of Gray8, more for RGB
  constexpr std::uint32_t kLargeHeight = 1024;
  for (const Row& row : Table()) {
    if (row.kind == PageKind::Bilevel) continue;
    SCOPED_TRACE(row.name);
    const auto fixture = MakeFixture(row, kLargeWidth, kLargeHeight);
    if (!fixture) continue;
    ExpectToldAndDrawnAround(row, *fixture, OpenImageFile, kLargeWidth, kLargeHeight);
  }
}

}  // namespace
}  // namespace tavik
