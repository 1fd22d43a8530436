// A large page drawn from its tiles or strips against the same page decoded whole.
//
// Small pages stand in for huge ones: BlockPage draws any page it is opened on,
// whatever its size. The whole-page path is DecodeTiffPage into a
// PagePyramid drawn twice (the second draw reads the built level).
//
// Tolerance: level 0 is exact for every compression, reduced levels exact for
// every compression but JPEG. JPEG blocks decoded at 1/2, 1/4 and 1/8 by libjpeg
// stay within 16 per channel of the pyramid's level on the smooth content below
// (the worst: subsampled YCbCr at 1/2, where libjpeg upsamples the colour more
// simply, at a few pixels) and within 0.25 on average.
#include "platform/tiff/block_page.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/raster/page_pyramid.h"
#include "platform/raster/scaler.h"
#include "platform/tiff/tiff_decode.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

using testing::PageKind;
using testing::PageSpec;

struct TiffCloser {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using Tiff = std::unique_ptr<TIFF, TiffCloser>;

Tiff OpenTiff(const std::string& path) {
  return Tiff(TIFFOpen(path.c_str(), "r"));
}

// Handles on `path` for the workers of a page.
BlockPage::HandleOpener Opener(const std::string& path) {
  return [path] {
    return std::shared_ptr<TIFF>(TIFFOpen(path.c_str(), "r"), [](TIFF* tif) {
      if (tif != nullptr) TIFFClose(tif);
    });
  };
}

// Smooth colour ramps, as photographs are where JPEG is used; the noise-like
// default pattern of the writer serves the lossless cases.
std::uint32_t Smooth(std::uint32_t x, std::uint32_t y) {
  const std::uint32_t r = (x * 255) / 400;
  const std::uint32_t g = (y * 255) / 300;
  const std::uint32_t b = ((x + y) * 255) / 700;
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// A view: the page stretched to a rectangle of a 160 x 120 target, as a
// fraction of the page size (numerator / denominator) moved by (dx, dy).
struct View {
  const char* name;
  std::uint32_t numerator;
  std::uint32_t denominator;
  std::int32_t dx;
  std::int32_t dy;
};

constexpr View kViews[] = {
    {"zoomed 490% and scrolled", 49, 10, -137, -91},
    {"1:1 and scrolled", 1, 1, -13, -7},
    {"shrunk to a fifth (level 1)", 1, 5, 3, 2},
    {"shrunk to a ninth (level 2)", 1, 9, 0, 0},
    {"shrunk to a twentieth (level 3)", 1, 20, 1, 1},
    {"shrunk to a fortieth (level 4)", 1, 40, 0, 0},
    {"shrunk to a seventieth (level 5)", 1, 70, 0, 0},
};

struct Difference {
  int max = 0;
  double mean = 0;
};

Difference Compare(const Framebuffer& a, const Framebuffer& b) {
  Difference d;
  double sum = 0;
  std::size_t count = 0;
  for (std::int32_t y = 0; y < a.height(); ++y) {
    for (std::int32_t x = 0; x < a.width(); ++x) {
      for (int shift = 0; shift < 32; shift += 8) {
        const int ca = static_cast<int>((a.pixel(x, y) >> shift) & 0xFF);
        const int cb = static_cast<int>((b.pixel(x, y) >> shift) & 0xFF);
        d.max = std::max(d.max, std::abs(ca - cb));
        sum += std::abs(ca - cb);
        ++count;
      }
    }
  }
  d.mean = sum / static_cast<double>(count);
  return d;
}

struct Rect {
  std::int32_t x, y, width, height;
};

Rect Place(const View& view, std::uint32_t pageWidth, std::uint32_t pageHeight) {
  return {view.dx, view.dy,
          static_cast<std::int32_t>(pageWidth * view.numerator / view.denominator),
          static_cast<std::int32_t>(pageHeight * view.numerator / view.denominator)};
}

struct Case {
  const char* name;
  PageSpec page;
  bool jpeg;
};

PageSpec TiledLayout(PageKind kind, std::uint16_t compression, std::uint32_t tile,
                     std::uint32_t width, std::uint32_t height) {
  PageSpec page;
  page.kind = kind;
  page.compression = compression;
  page.tileSize = tile;
  page.width = width;
  page.height = height;
  return page;
}

PageSpec StripLayout(PageKind kind, std::uint16_t compression, std::uint32_t rowsPerStrip,
                     std::uint32_t width, std::uint32_t height) {
  PageSpec page;
  page.kind = kind;
  page.compression = compression;
  page.rowsPerStrip = rowsPerStrip;
  page.width = width;
  page.height = height;
  return page;
}

// Levels up to this one are cut from single tiles or strips (see BlockPage).
unsigned AlignedLevel(const PageSpec& page) {
  return static_cast<unsigned>(
      std::countr_zero(page.tileSize != 0 ? page.tileSize : page.rowsPerStrip));
}

std::vector<Case> Cases() {
  std::vector<Case> cases = {
      {"RGB, LZW, 64-pixel tiles", TiledLayout(PageKind::Rgb8, COMPRESSION_LZW, 64, 410, 300),
       false},
      {"grey, Deflate, 32-pixel tiles",
       TiledLayout(PageKind::Gray8, COMPRESSION_ADOBE_DEFLATE, 32, 333, 260), false},
      {"bilevel, uncompressed, 32-pixel tiles",
       TiledLayout(PageKind::Bilevel, COMPRESSION_NONE, 32, 420, 310), false},
      {"palette, LZW, 16-pixel tiles",
       TiledLayout(PageKind::Palette8, COMPRESSION_LZW, 16, 300, 250), false},
      {"RGBA, uncompressed, 48-pixel tiles",
       TiledLayout(PageKind::Rgba8, COMPRESSION_NONE, 48, 400, 290), false},
      {"JPEG YCbCr, 64-pixel tiles", TiledLayout(PageKind::Rgb8, COMPRESSION_JPEG, 64, 410, 300),
       true},
      {"JPEG RGB, 32-pixel tiles", TiledLayout(PageKind::Rgb8, COMPRESSION_JPEG, 32, 400, 280),
       true},
      {"JPEG grey, 16-pixel tiles", TiledLayout(PageKind::Gray8, COMPRESSION_JPEG, 16, 390, 300),
       true},
  };
  cases[5].page.jpegYCbCr = true;
  const std::vector<Case> strips = {
      {"RGB, LZW, 1-row strips", StripLayout(PageKind::Rgb8, COMPRESSION_LZW, 1, 410, 300), false},
      {"grey, Deflate, 12-row strips",
       StripLayout(PageKind::Gray8, COMPRESSION_ADOBE_DEFLATE, 12, 333, 260), false},
      {"bilevel, uncompressed, 16-row strips",
       StripLayout(PageKind::Bilevel, COMPRESSION_NONE, 16, 421, 310), false},
      {"bilevel, G4, 7-row strips",
       StripLayout(PageKind::Bilevel, COMPRESSION_CCITTFAX4, 7, 300, 250), false},
      {"RGBA, uncompressed, 5-row strips",
       StripLayout(PageKind::Rgba8, COMPRESSION_NONE, 5, 400, 290), false},
      {"JPEG YCbCr, 16-row strips, width not a multiple of 8",
       StripLayout(PageKind::Rgb8, COMPRESSION_JPEG, 16, 410, 300), true},
      {"JPEG grey, 8-row strips", StripLayout(PageKind::Gray8, COMPRESSION_JPEG, 8, 390, 300),
       true},
  };
  cases.insert(cases.end(), strips.begin(), strips.end());
  cases[cases.size() - 2].page.jpegYCbCr = true;
  for (Case& c : cases) {
    if (c.jpeg) c.page.pixel = Smooth;
  }
  return cases;
}

// The whole-page path: a fresh pyramid over the decoded page; for a level past
// what the tiles align to, the pyramid first builds the level the tiles do.
Framebuffer DrawWhole(const DecodedPage& page, const Rect& r, unsigned alignedLevel) {
  PagePyramid pyramid(page);
  Framebuffer out(160, 120);
  const unsigned level =
      pyramid.LevelFor(static_cast<std::uint32_t>(r.width), static_cast<std::uint32_t>(r.height));
  if (level > alignedLevel) pyramid.Level(alignedLevel);
  pyramid.Level(level);
  DrawPageScaled(pyramid, out, r.x, r.y, r.width, r.height);
  return out;
}

TEST(BlockPage, DrawsWhatTheWholePageGives) {
  for (const Case& c : Cases()) {
    const std::string path = testing::TempPath("blocks.tif");
    ASSERT_TRUE(testing::WriteTiff(path, {c.page})) << c.name;
    Tiff whole = OpenTiff(path);
    PageDecodeResult decoded = DecodeTiffPage(whole.get(), std::uint64_t{1} << 30);
    ASSERT_TRUE(decoded.page && decoded.status == Status::Ok) << c.name;
    Tiff tiled = OpenTiff(path);
    auto page = BlockPage::Open(tiled.get());
    ASSERT_NE(page, nullptr) << c.name;
    const unsigned aligned = AlignedLevel(c.page);
    for (const View& view : kViews) {
      const Rect r = Place(view, c.page.width, c.page.height);
      Framebuffer fromBlocks(160, 120);
      ASSERT_EQ(page->Draw(fromBlocks, r.x, r.y, r.width, r.height), Status::Ok);
      const Framebuffer fromWhole = DrawWhole(*decoded.page, r, aligned);
      const Difference d = Compare(fromBlocks, fromWhole);
      const bool reduced = view.numerator < view.denominator;
      if (c.jpeg && reduced) {
        EXPECT_LE(d.max, 16) << c.name << ", " << view.name;
        EXPECT_LE(d.mean, 0.25) << c.name << ", " << view.name;
      } else {
        EXPECT_EQ(d.max, 0) << c.name << ", " << view.name;
      }
    }
    EXPECT_FALSE(page->TakeDamage()) << c.name;
  }
}

// A fitted first paint of a page of strips reads each strip once and keeps only
// the level it draws; the same level decoded ahead through another handle and
// handed over draws the same pixels without decoding anything.
TEST(BlockPage, FittedStripsAreStreamedOnceAndCanBeDecodedAhead) {
  const std::uint32_t width = 640, height = 960, rows = 8;
  const std::string path = testing::TempPath("strips.tif");
  ASSERT_TRUE(testing::WriteTiff(
      path, {StripLayout(PageKind::Rgb8, COMPRESSION_LZW, rows, width, height)}));
  Tiff tif = OpenTiff(path);
  auto page = BlockPage::Open(tif.get());
  ASSERT_NE(page, nullptr);
  const std::int32_t fitW = 100, fitH = 150;
  const unsigned level = page->LevelFor(fitW, fitH);
  ASSERT_GT(level, 0u);
  Framebuffer drawn(fitW, fitH);
  ASSERT_EQ(page->Draw(drawn, 0, 0, fitW, fitH), Status::Ok);
  EXPECT_EQ(page->TilesDecoded(), height / rows);
  const std::size_t levelBytes =
      std::size_t{LevelLength(width, level)} * LevelLength(height, level) * 4;
  EXPECT_EQ(page->cache().HeldBytes(), levelBytes);

  Tiff other = OpenTiff(path);
  auto ahead = BlockPage::Open(other.get());
  ASSERT_NE(ahead, nullptr);
  EXPECT_TRUE(ahead->DecodeLevel(level, 0).empty()) << "over the bytes allowed";
  const std::atomic<bool> cancelled{true};
  EXPECT_TRUE(ahead->DecodeLevel(level, std::uint64_t{1} << 30, &cancelled).empty());
  auto cells = ahead->DecodeLevel(level, std::uint64_t{1} << 30);
  ASSERT_FALSE(cells.empty());
  Tiff third = OpenTiff(path);
  auto shown = BlockPage::Open(third.get());
  ASSERT_NE(shown, nullptr);
  shown->Adopt(std::move(cells));
  Framebuffer again(fitW, fitH);
  ASSERT_EQ(shown->Draw(again, 0, 0, fitW, fitH), Status::Ok);
  EXPECT_EQ(shown->TilesDecoded(), 0u);
  EXPECT_EQ(Compare(again, drawn).max, 0);
}

// The tile columns and rows (of a level's grid of `side`-pixel cells) a draw reads.
std::set<std::pair<std::uint32_t, std::uint32_t>> TilesRead(std::uint32_t pageSize, const Rect& r,
                                                            std::uint32_t side) {
  const Framebuffer target(100, 100);
  const auto plan = LevelDraw::Plan(pageSize, pageSize, 0, target, r.x, r.y, r.width, r.height);
  std::set<std::pair<std::uint32_t, std::uint32_t>> tiles;
  if (!plan) return tiles;
  const LevelRect reads = plan->Reads();
  for (std::uint32_t row = reads.top / side; row <= (reads.bottom - 1) / side; ++row) {
    for (std::uint32_t column = reads.left / side; column <= (reads.right - 1) / side; ++column) {
      tiles.insert({column, row});
    }
  }
  return tiles;
}

TEST(BlockPage, ScrollingDecodesOnlyTilesComingIntoView) {
  const std::uint32_t size = 1024;
  const std::uint32_t tile = 64;
  const std::string path = testing::TempPath("scroll.tif");
  ASSERT_TRUE(
      testing::WriteTiff(path, {TiledLayout(PageKind::Rgb8, COMPRESSION_NONE, tile, size, size)}));
  Tiff tif = OpenTiff(path);
  const std::size_t budget = 40 * tile * tile * 4;  // 40 tiles of a 256-tile page
  auto page = BlockPage::Open(tif.get(), budget);
  ASSERT_NE(page, nullptr);
  Framebuffer target(100, 100);

  const std::int32_t zoomed = static_cast<std::int32_t>(size * 49 / 10);
  Rect view{-1500, -2000, zoomed, zoomed};
  page->Draw(target, view.x, view.y, view.width, view.height);
  auto seen = TilesRead(size, view, tile);
  EXPECT_EQ(page->TilesDecoded(), seen.size());
  // A repaint decodes nothing; each scroll step only the tiles it brings in.
  page->Draw(target, view.x, view.y, view.width, view.height);
  EXPECT_EQ(page->TilesDecoded(), seen.size());
  for (const auto& [dx, dy] : {std::pair{-40, 0}, {-40, 0}, {0, -40}, {37, 25}}) {
    view.x += dx;
    view.y += dy;
    const std::uint64_t before = page->TilesDecoded();
    page->Draw(target, view.x, view.y, view.width, view.height);
    const auto now = TilesRead(size, view, tile);
    std::size_t fresh = 0;
    for (const auto& t : now)
      if (!seen.contains(t)) ++fresh;
    EXPECT_EQ(page->TilesDecoded() - before, fresh) << dx << "," << dy;
    seen.insert(now.begin(), now.end());
  }

  // Fitting the whole page at 1:1 reads every tile, more than the budget holds.
  Framebuffer whole(static_cast<std::int32_t>(size), static_cast<std::int32_t>(size));
  page->Draw(whole, 0, 0, whole.width(), whole.height());
  EXPECT_LE(page->cache().HeldBytes(), budget);
  EXPECT_GT(page->cache().HeldBytes(), budget / 2);
}

// Overwrites the stored bytes of tile or strip `index` with zeros, so no decoder can read it.
void WipeTile(const std::string& path, std::uint32_t index) {
  toff_t offset = 0;
  toff_t bytes = 0;
  {
    Tiff tif = OpenTiff(path);
    offset = TIFFGetStrileOffset(tif.get(), index);
    bytes = TIFFGetStrileByteCount(tif.get(), index);
  }
  std::FILE* file = std::fopen(path.c_str(), "r+b");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(std::fseek(file, static_cast<long>(offset), SEEK_SET), 0);
  const std::vector<char> zeros(static_cast<std::size_t>(bytes), char{0});
  ASSERT_EQ(std::fwrite(zeros.data(), 1, zeros.size(), file), zeros.size());
  std::fclose(file);
}

TEST(BlockPage, DamagedBlockIsWhiteAndReportedOnce) {
  struct Damaged {
    const char* name;
    PageSpec page;
    std::uint32_t wiped;  // a block holding page pixel (40, 40) but not (8, 8)
  };
  std::vector<Damaged> cases = {
      {"JPEG YCbCr tiles", TiledLayout(PageKind::Rgb8, COMPRESSION_JPEG, 32, 128, 96), 5},
      {"LZW tiles", TiledLayout(PageKind::Rgb8, COMPRESSION_LZW, 32, 128, 96), 5},
      {"JPEG YCbCr strips", StripLayout(PageKind::Rgb8, COMPRESSION_JPEG, 16, 128, 96), 2},
      {"LZW strips", StripLayout(PageKind::Rgb8, COMPRESSION_LZW, 16, 128, 96), 2},
  };
  cases[0].page.jpegYCbCr = true;
  cases[2].page.jpegYCbCr = true;
  for (Damaged& c : cases) {
    c.page.pixel = [](std::uint32_t, std::uint32_t) { return 0xFF000000u; };  // black
    const std::string path = testing::TempPath("damaged.tif");
    ASSERT_TRUE(testing::WriteTiff(path, {c.page}));
    WipeTile(path, c.wiped);
    Tiff tif = OpenTiff(path);
    auto page = BlockPage::Open(tif.get());
    ASSERT_NE(page, nullptr);
    for (const std::int32_t scale : {1, 2}) {  // level 0, then level 1
      Framebuffer target(128 / scale, 96 / scale);
      page->Draw(target, 0, 0, 128 / scale, 96 / scale);
      EXPECT_EQ(target.pixel(40 / scale, 40 / scale), kOpaqueWhite) << c.name << scale;
      EXPECT_LE(target.pixel(8 / scale, 8 / scale) & 0xFFFFFF, 0x080808u) << c.name << scale;
    }
    EXPECT_TRUE(page->TakeDamage()) << c.name;
    EXPECT_FALSE(page->TakeDamage()) << c.name;
  }
}

// Every cell of `level`, decoded on `workers` threads.
struct LevelDecode {
  std::vector<BlockPage::HeldCell> cells;
  std::uint64_t blocks = 0;
  std::optional<std::string> damage;
  Framebuffer fitted{97, 61};  // the page drawn to a size that reads `level`
};

LevelDecode DecodeOn(const std::string& path, unsigned workers, unsigned level) {
  Tiff tif = OpenTiff(path);
  auto page = BlockPage::Open(tif.get(), kTileCacheBytes, Opener(path), workers);
  LevelDecode out;
  if (!page) return out;
  out.cells = page->DecodeLevel(level, std::uint64_t{1} << 30);
  out.blocks = page->TilesDecoded();
  out.damage = page->TakeDamage();
  const auto w = static_cast<std::int32_t>(std::max<std::uint32_t>(page->width() >> level, 1));
  const auto h = static_cast<std::int32_t>(std::max<std::uint32_t>(page->height() >> level, 1));
  page->Draw(out.fitted, -3, -2, w, h);
  return out;
}

TEST(BlockPage, SeveralWorkersGiveExactlyWhatOneGives) {
  struct Layout {
    std::string name;
    PageSpec page;
    std::optional<std::uint32_t> wiped;  // a block made unreadable
  };
  std::vector<Layout> layouts;
  for (const Case& c : Cases()) layouts.push_back({c.name, c.page, std::nullopt});
  layouts.push_back({"RGB, LZW, 3-row strips, one wiped",
                     StripLayout(PageKind::Rgb8, COMPRESSION_LZW, 3, 301, 200), 17});
  layouts.push_back({"JPEG YCbCr, 32-pixel tiles, one wiped",
                     TiledLayout(PageKind::Rgb8, COMPRESSION_JPEG, 32, 200, 150), 9});
  layouts.back().page.jpegYCbCr = true;
  for (const Layout& l : layouts) {
    const std::string path = testing::TempPath("workers.tif");
    ASSERT_TRUE(testing::WriteTiff(path, {l.page})) << l.name;
    if (l.wiped) WipeTile(path, *l.wiped);
    for (unsigned level = 0; level <= 4; ++level) {
      const std::string name = l.name + ", level " + std::to_string(level);
      const LevelDecode one = DecodeOn(path, 1, level);
      const LevelDecode many = DecodeOn(path, 4, level);
      ASSERT_FALSE(one.cells.empty()) << name;
      ASSERT_EQ(many.cells.size(), one.cells.size()) << name;
      for (std::size_t i = 0; i < one.cells.size(); ++i) {
        const DecodedPage& a = *one.cells[i].pixels;
        const DecodedPage& b = *many.cells[i].pixels;
        EXPECT_TRUE(many.cells[i].key == one.cells[i].key) << name;
        EXPECT_TRUE(a.width == b.width && a.height == b.height && a.format == b.format) << name;
        EXPECT_EQ(a.bytes, b.bytes) << name << ", cell " << i;
      }
      EXPECT_EQ(many.blocks, one.blocks) << name;
      EXPECT_EQ(many.damage, one.damage) << name;
      EXPECT_EQ(one.damage.has_value(), l.wiped.has_value()) << name;
      EXPECT_EQ(Compare(many.fitted, one.fitted).max, 0) << name;
    }
  }
}

std::size_t ThreadsRunning() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    ++count;
  }
  return count;
}

// A libtiff handle on a file of its own that calls `onRead` on every read,
// from whichever thread reads through it.
class WatchedFile {
 public:
  static std::shared_ptr<TIFF> Open(const std::string& path, std::function<void()> onRead) {
    auto file = std::make_unique<WatchedFile>();
    file->fd_ = ::open(path.c_str(), O_RDONLY);
    file->onRead_ = std::move(onRead);
    if (file->fd_ < 0) return nullptr;
    TIFF* tif = TIFFClientOpen(path.c_str(), "rm", file.get(), &Read, &Write, &Seek, &Close, &Size,
                               &Map, &Unmap);
    if (tif == nullptr) return nullptr;
    return std::shared_ptr<TIFF>(
        tif, [owned = std::shared_ptr<WatchedFile>(std::move(file))](TIFF* t) { TIFFClose(t); });
  }
  ~WatchedFile() {
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  static WatchedFile* Of(thandle_t h) { return static_cast<WatchedFile*>(h); }
  static tmsize_t Read(thandle_t h, void* buffer, tmsize_t size) {
    Of(h)->onRead_();
    return ::read(Of(h)->fd_, buffer, static_cast<std::size_t>(size));
  }
  static tmsize_t Write(thandle_t, void*, tmsize_t) { return -1; }
  static toff_t Seek(thandle_t h, toff_t offset, int whence) {
    return static_cast<toff_t>(::lseek(Of(h)->fd_, static_cast<off_t>(offset), whence));
  }
  static int Close(thandle_t) { return 0; }
  static toff_t Size(thandle_t h) {
    struct stat info {};
    return ::fstat(Of(h)->fd_, &info) == 0 ? static_cast<toff_t>(info.st_size) : 0;
  }
  static int Map(thandle_t, void**, toff_t*) { return 0; }
  static void Unmap(thandle_t, void*, toff_t) {}

  int fd_ = -1;
  std::function<void()> onRead_;
};

// A decode ahead cancelled while its workers run (from one of them, once the
// page's handles have read 150 times) ends with every worker ended, having
// decoded only part of the page, and the page then decodes in full as before.
TEST(BlockPage, CancelledMidPageLeavesNoWorkerRunning) {
  const std::uint32_t size = 1200;
  const std::string path = testing::TempPath("cancel.tif");
  ASSERT_TRUE(
      testing::WriteTiff(path, {StripLayout(PageKind::Rgb8, COMPRESSION_LZW, 1, size, size)}));
  std::atomic<bool> armed{false};
  std::atomic<int> reads{0};
  std::atomic<bool> cancel{false};
  const auto onRead = [&] {
    if (armed && ++reads == 150) cancel = true;
  };
  const std::shared_ptr<TIFF> tif = WatchedFile::Open(path, onRead);
  ASSERT_NE(tif, nullptr);
  auto page = BlockPage::Open(
      tif.get(), kTileCacheBytes, [&] { return WatchedFile::Open(path, onRead); }, 4);
  ASSERT_NE(page, nullptr);
  const std::size_t before = ThreadsRunning();
  armed = true;
  EXPECT_TRUE(page->DecodeLevel(1, std::uint64_t{1} << 30, &cancel).empty());
  EXPECT_EQ(ThreadsRunning(), before);
  EXPECT_GT(page->TilesDecoded(), 0u);
  EXPECT_LT(page->TilesDecoded(), size / 2) << "stopped well before the last strip";
  armed = false;

  const auto cells = page->DecodeLevel(1, std::uint64_t{1} << 30);
  const LevelDecode one = DecodeOn(path, 1, 1);
  ASSERT_EQ(cells.size(), one.cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i].pixels->bytes, one.cells[i].pixels->bytes) << i;
  }

  // A draw this large is drawn in bands on every worker: as one thread draws it.
  Tiff alone = OpenTiff(path);
  auto single = BlockPage::Open(alone.get(), kTileCacheBytes, {}, 1);
  ASSERT_NE(single, nullptr);
  const std::int32_t side = static_cast<std::int32_t>(size) - 100;
  Framebuffer banded(side, side), whole(side, side);
  ASSERT_EQ(page->Draw(banded, -7, -5, side * 9 / 10, side), Status::Ok);
  ASSERT_EQ(single->Draw(whole, -7, -5, side * 9 / 10, side), Status::Ok);
  EXPECT_EQ(Compare(banded, whole).max, 0);
}

}  // namespace
}  // namespace tavik
