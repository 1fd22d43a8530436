#include "platform/tiff/block_page.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <utility>

#include "platform/raster/page_budget.h"
#include "platform/raster/page_pyramid.h"
#include "platform/raster/scaler.h"
#include "platform/tiff/jpeg_page.h"
#include "platform/tiff/tiff_colour.h"

namespace tavik {
namespace {

// One cell (see the header) may take at most this much while it is built; a
// level whose cells would need more is drawn from a finer one.
constexpr std::uint64_t kMaxCellBytes = std::uint64_t{16} << 20;
// A stored tile larger than this is taken as damaged rather than read.
constexpr std::uint64_t kMaxRawTileBytes = std::uint64_t{64} << 20;
// libjpeg reduces by at most 8 in its inverse transform.
constexpr unsigned kJpegLevels = 3;

// Copies the part of `from` (whose top-left pixel is at (fromLeft, fromTop))
// that overlaps `to` (top-left at (toLeft, toTop)); all in pixels of one level.
// Bilevel pages start on whole bytes: both lefts are multiples of 8.
void CopyOverlap(const DecodedPage& from, std::uint32_t fromLeft, std::uint32_t fromTop,
                 DecodedPage& to, std::uint32_t toLeft, std::uint32_t toTop) {
  const std::uint64_t left = std::max(fromLeft, toLeft);
  const std::uint64_t top = std::max(fromTop, toTop);
  const std::uint64_t right = std::min<std::uint64_t>(std::uint64_t{fromLeft} + from.width,
                                                      std::uint64_t{toLeft} + to.width);
  const std::uint64_t bottom = std::min<std::uint64_t>(std::uint64_t{fromTop} + from.height,
                                                       std::uint64_t{toTop} + to.height);
  if (left >= right || top >= bottom || from.format != to.format) return;
  std::size_t fromOffset, toOffset, count;
  if (from.format == PixelFormat::Bilevel) {
    fromOffset = static_cast<std::size_t>((left - fromLeft) / 8);
    toOffset = static_cast<std::size_t>((left - toLeft) / 8);
    count = static_cast<std::size_t>((right - left + 7) / 8);
  } else {
    const std::size_t pixel = BytesPerPixel(from.format);
    fromOffset = static_cast<std::size_t>(left - fromLeft) * pixel;
    toOffset = static_cast<std::size_t>(left - toLeft) * pixel;
    count = static_cast<std::size_t>(right - left) * pixel;
  }
  for (std::uint64_t y = top; y < bottom; ++y) {
    std::memcpy(to.row(static_cast<std::uint32_t>(y - toTop)) + toOffset,
                from.row(static_cast<std::uint32_t>(y - fromTop)) + fromOffset, count);
  }
}

// The first `width` x `height` pixels of `page`, without copying.
DecodedPage Cropped(DecodedPage page, std::uint32_t width, std::uint32_t height) {
  page.width = std::min(page.width, width);
  page.height = std::min(page.height, height);
  return page;
}

}  // namespace

BlockPage::BlockPage(TIFF* tif, std::size_t cacheBytes) : tif_(tif), cache_(cacheBytes) {}

std::unique_ptr<BlockPage> BlockPage::Open(TIFF* tif, std::size_t cacheBytes) {
  std::unique_ptr<BlockPage> page(new BlockPage(tif, cacheBytes));
  if (!page->Describe()) return nullptr;
  return page;
}

bool BlockPage::Wanted(TIFF* tif, std::uint64_t tiledBytes, std::uint64_t stripBytes,
                       std::uint64_t pageBudget) {
  const auto page = Open(tif, 0);
  if (!page) return false;
  const auto bytes = PageBytes(page->format_, page->width(), page->height());
  if (page->layout_.tiled) return !bytes || *bytes > tiledBytes;
  if (bytes && *bytes <= stripBytes) return false;
  if (bytes && *bytes <= pageBudget) return true;
  // Past the page budget only a page whose last strip is in the file: one that
  // merely claims a giant size stays refused as too large, not streamed
  // through strips that are not there.
  const std::uint32_t strips = TIFFNumberOfStrips(tif);
  if (strips == 0) return false;
  std::uint64_t end = 0;
  if (__builtin_add_overflow(TIFFGetStrileOffset(tif, strips - 1),
                             TIFFGetStrileByteCount(tif, strips - 1), &end)) {
    return false;
  }
  return end <= TIFFGetSizeProc(tif)(TIFFClientdata(tif));
}

bool BlockPage::Describe() {
  const SampleLayout s = ReadSampleLayout(tif_);
  layout_ = s;
  directory_ = TIFFCurrentDirOffset(tif_);
  if (s.width == 0 || s.height == 0 || s.blockWidth == 0 || s.blockHeight == 0) return false;
  // A compression libtiff cannot read is for the whole-page decoder to report.
  if (!TIFFIsCODECConfigured(s.compression)) return false;
  if (s.orientation != ORIENTATION_TOPLEFT) return false;
  if (s.tiled) {
    if (s.blockWidth % 8 != 0 || s.blockHeight % 8 != 0) return false;
    alignedLevels_ = static_cast<unsigned>(
        std::min(std::countr_zero(s.blockWidth), std::countr_zero(s.blockHeight)));
  } else {
    // A band spans the page's width: only its rows per strip align levels.
    alignedLevels_ = static_cast<unsigned>(std::countr_zero(s.blockHeight));
  }
  // JPEG tiles are read by libjpeg below; libtiff's own reading of YCbCr ones
  // would need the handle's colour mode switched for every tile. Other tiles
  // are read through libtiff when their rows are plain samples, as the
  // whole-page decoder reads them.
  if (ChooseDirect(s) != DirectKind::JpegYCbCr) conversion_ = RowConversion::For(tif_, s);
  if (conversion_) {
    block_.emplace(tif_, layout_, *conversion_);
    if (!block_->Plain() || (!s.tiled && block_->Bytes() > kMaxBandBytes)) {
      block_.reset();
      conversion_.reset();
    }
  }
  jpegColour_ = JpegColourOf(s);
  if (jpegColour_ && !s.tiled) {
    const auto stripBytes = PageBytes(PixelFormat::Rgb32, s.width, s.blockHeight);
    if (!stripBytes || *stripBytes > kMaxBandBytes) return false;
  }
  if (jpegColour_) {
    jpegTables_ = JpegTablesOf(tif_);
    jpegColourStep_ = TiffPageColour(tif_, s);
    format_ = *jpegColour_ == JpegTileColour::Grey ? PixelFormat::Gray8 : PixelFormat::Rgb32;
    return true;
  }
  if (!conversion_) return false;
  format_ = conversion_->format();
  return true;
}

bool BlockPage::AtDirectory() {
  if (TIFFCurrentDirOffset(tif_) == directory_) return true;
  return TIFFSetSubDirectory(tif_, directory_) != 0 && TIFFCurrentDirOffset(tif_) == directory_;
}

void BlockPage::NoteDamage(std::string why) {
  if (damaged_) return;
  damaged_ = true;
  damage_ = std::move(why);
}

std::optional<std::string> BlockPage::TakeDamage() {
  if (!damaged_ || damageTaken_) return std::nullopt;
  damageTaken_ = true;
  return damage_;
}

// Cells of level k are 2^(k - e) tiles a side, e = min(k, s); in level pixels
// that is the tile side reduced by 2^e.
std::uint32_t BlockPage::CellSide(unsigned level, bool across) const {
  // A band's cells span the level's width, whatever 2^level divides.
  if (across && !layout_.tiled) return LevelLength(layout_.width, level);
  const unsigned e = std::min(level, alignedLevels_);
  return (across ? layout_.blockWidth : layout_.blockHeight) >> e;
}

// The level that `wanted` (from PyramidLevelFor) is drawn from: itself unless
// its cells would pass kMaxCellBytes while built, then the coarsest that does not.
unsigned BlockPage::LevelToRead(unsigned wanted) const {
  unsigned level = wanted;
  while (level > alignedLevels_) {
    const unsigned e = alignedLevels_;
    const std::uint64_t tilesPerSide = std::uint64_t{1} << (level - e);
    const std::uint64_t pageW =
        std::min<std::uint64_t>(tilesPerSide * layout_.blockWidth, layout_.width);
    const std::uint64_t pageH =
        std::min<std::uint64_t>(tilesPerSide * layout_.blockHeight, layout_.height);
    const auto bytes =
        PageBytes(LevelFormat(format_, e), LevelLength(static_cast<std::uint32_t>(pageW), e),
                  LevelLength(static_cast<std::uint32_t>(pageH), e));
    if (bytes && *bytes <= kMaxCellBytes) break;
    --level;
  }
  return level;
}

unsigned BlockPage::LevelFor(std::int32_t width, std::int32_t height) const {
  if (width <= 0 || height <= 0) return 0;
  return LevelToRead(PyramidLevelFor(layout_.width, layout_.height,
                                     static_cast<std::uint32_t>(width),
                                     static_cast<std::uint32_t>(height)));
}

Status BlockPage::Draw(Framebuffer& target, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height) {
  if (width <= 0 || height <= 0) return Status::Ok;
  try {
    const unsigned level = LevelFor(width, height);
    const auto plan =
        LevelDraw::Plan(layout_.width, layout_.height, level, target, x, y, width, height);
    if (!plan) return Status::Ok;
    // The window: the level pixels the draw reads (level pixels), from a whole
    // byte of a bilevel row.
    const LevelRect reads = plan->Reads();
    const PixelFormat format = LevelFormat(format_, level);
    const std::uint32_t windowLeft =
        format == PixelFormat::Bilevel ? reads.left & ~std::uint32_t{7} : reads.left;
    const std::uint32_t windowWidth = reads.right - windowLeft;
    const std::uint32_t windowHeight = reads.bottom - reads.top;
    if (!PageBytes(format, windowWidth, windowHeight)) return Status::OutOfMemory;
    DecodedPage window = WhitePage(format, windowWidth, windowHeight);

    const std::uint32_t cellWidth = CellSide(level, true);
    const std::uint32_t cellHeight = CellSide(level, false);
    for (std::uint32_t row = reads.top / cellHeight; row <= (reads.bottom - 1) / cellHeight;
         ++row) {
      for (std::uint32_t column = windowLeft / cellWidth; column <= (reads.right - 1) / cellWidth;
           ++column) {
        if (abandon_ != nullptr && abandon_->load(std::memory_order_relaxed)) return Status::Ok;
        const auto cell = Cell(level, column, row);
        CopyOverlap(*cell, column * cellWidth, row * cellHeight, window, windowLeft, reads.top);
      }
    }
    plan->Draw(window, windowLeft, reads.top, target);
  } catch (const std::bad_alloc&) {
    return Status::OutOfMemory;
  }
  return Status::Ok;
}

std::vector<BlockPage::HeldCell> BlockPage::DecodeLevel(unsigned level, std::uint64_t maxBytes,
                                                        const std::atomic<bool>* cancel) {
  std::vector<HeldCell> cells;
  const std::uint32_t levelWidth = LevelLength(layout_.width, level);
  const std::uint32_t levelHeight = LevelLength(layout_.height, level);
  // A level too large to keep in the cache is left to the draws that need it.
  const auto bytes = PageBytes(LevelFormat(format_, level), levelWidth, levelHeight);
  if (!bytes || *bytes > std::min<std::uint64_t>(maxBytes, cache_.Budget() / 2)) return cells;
  const std::uint32_t cellWidth = CellSide(level, true);
  const std::uint32_t cellHeight = CellSide(level, false);
  try {
    for (std::uint32_t row = 0; row <= (levelHeight - 1) / cellHeight; ++row) {
      for (std::uint32_t column = 0; column <= (levelWidth - 1) / cellWidth; ++column) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return {};
        cells.push_back({TileKey{level, column, row}, Cell(level, column, row)});
      }
    }
  } catch (const std::bad_alloc&) {
    return {};
  }
  return cells;
}

void BlockPage::Adopt(std::vector<HeldCell> cells) {
  for (HeldCell& cell : cells) cache_.Put(cell.key, std::move(cell.pixels));
}

bool BlockPage::HoldsLevel(unsigned level) const {
  const std::uint64_t across =
      (std::uint64_t{LevelLength(layout_.width, level)} + CellSide(level, true) - 1) /
      CellSide(level, true);
  const std::uint64_t down =
      (std::uint64_t{LevelLength(layout_.height, level)} + CellSide(level, false) - 1) /
      CellSide(level, false);
  return cache_.CountOfLevel(level) == across * down;
}

std::vector<BlockPage::HeldCell> BlockPage::HeldCells(unsigned level) const {
  std::vector<HeldCell> cells;
  for (auto& [key, pixels] : cache_.HeldOfLevel(level)) cells.push_back({key, std::move(pixels)});
  return cells;
}

std::shared_ptr<const DecodedPage> BlockPage::Cell(unsigned level, std::uint32_t column,
                                                   std::uint32_t row) {
  const TileKey key{level, column, row};
  if (auto held = cache_.Find(key)) return held;
  auto cell = std::make_shared<const DecodedPage>(DecodeCell(level, column, row));
  cache_.Put(key, cell);
  return cell;
}

DecodedPage BlockPage::DecodeCell(unsigned level, std::uint32_t column, std::uint32_t row) {
  const unsigned e = std::min(level, alignedLevels_);
  if (e == level) return DecodeTile(column, row, level);
  // A square of tiles, each reduced to level e, then reduced together to `level`.
  const std::uint32_t tilesPerSide = std::uint32_t{1} << (level - e);  // level - e < 32 here
  const std::uint64_t cellPageWidth = std::uint64_t{layout_.blockWidth} << (level - e);
  const std::uint64_t cellPageHeight = std::uint64_t{layout_.blockHeight} << (level - e);
  const std::uint64_t pageLeft = column * cellPageWidth;  // page pixels
  const std::uint64_t pageTop = row * cellPageHeight;     // page pixels
  const auto partWidth =
      static_cast<std::uint32_t>(std::min<std::uint64_t>(cellPageWidth, layout_.width - pageLeft));
  const auto partHeight =
      static_cast<std::uint32_t>(std::min<std::uint64_t>(cellPageHeight, layout_.height - pageTop));
  DecodedPage finer =
      WhitePage(LevelFormat(format_, e), LevelLength(partWidth, e), LevelLength(partHeight, e));
  const std::uint32_t tileLevelWidth = layout_.blockWidth >> e;    // level-e pixels
  const std::uint32_t tileLevelHeight = layout_.blockHeight >> e;  // level-e pixels
  for (std::uint32_t ty = 0; ty < tilesPerSide; ++ty) {
    if (std::uint64_t{ty} * layout_.blockHeight >= partHeight) break;
    for (std::uint32_t tx = 0; tx < tilesPerSide; ++tx) {
      if (std::uint64_t{tx} * layout_.blockWidth >= partWidth) break;
      const DecodedPage tile = DecodeTile(column * tilesPerSide + tx, row * tilesPerSide + ty, e);
      CopyOverlap(tile, tx * tileLevelWidth, ty * tileLevelHeight, finer, 0, 0);
    }
  }
  return BuildReducedLevel(finer, partWidth, partHeight, e, level);
}

// File tile (column, row) reduced by 2^level, 2^level dividing its sides.
DecodedPage BlockPage::DecodeTile(std::uint32_t column, std::uint32_t row, unsigned level) {
  ++tilesDecoded_;
  const std::uint64_t pageLeft = std::uint64_t{column} * layout_.blockWidth;  // page pixels
  const std::uint64_t pageTop = std::uint64_t{row} * layout_.blockHeight;     // page pixels
  // The part of the tile inside the page, in page pixels.
  const auto partWidth = static_cast<std::uint32_t>(
      std::min<std::uint64_t>(layout_.blockWidth, layout_.width - pageLeft));
  const auto partHeight = static_cast<std::uint32_t>(
      std::min<std::uint64_t>(layout_.blockHeight, layout_.height - pageTop));
  const PixelFormat format = LevelFormat(format_, level);
  if (!AtDirectory()) {
    NoteDamage("the page's directory could not be read again");
    return WhitePage(format, LevelLength(partWidth, level), LevelLength(partHeight, level));
  }
  const auto tile = layout_.tiled ? TIFFComputeTile(tif_, static_cast<std::uint32_t>(pageLeft),
                                                    static_cast<std::uint32_t>(pageTop), 0, 0)
                                  : TIFFComputeStrip(tif_, static_cast<std::uint32_t>(pageTop), 0);
  std::optional<DecodedPage> pixels;
  std::string why = layout_.tiled ? "a tile could not be decoded" : "a strip could not be decoded";
  bool lost = false;  // decoded, with part of its data lost
  if (jpegColour_) pixels = DecodeJpeg(tile, partWidth, partHeight, level, &why, &lost);
  // A tile libjpeg refuses goes through libtiff, when its rows are plain samples.
  if (!pixels && block_) {
    pixels = DecodePlain(column, row, partWidth, partHeight, level, &lost);
  }
  if (!pixels || lost) NoteDamage(std::move(why));
  if (!pixels)
    return WhitePage(format, LevelLength(partWidth, level), LevelLength(partHeight, level));
  return std::move(*pixels);
}

std::optional<DecodedPage> BlockPage::DecodeJpeg(std::uint32_t tile, std::uint32_t partWidth,
                                                 std::uint32_t partHeight, unsigned level,
                                                 std::string* why, bool* lost) {
  const std::uint64_t size = TIFFGetStrileByteCount(tif_, tile);
  if (size == 0 || size > kMaxRawTileBytes) return std::nullopt;
  raw_.resize(static_cast<std::size_t>(size));
  const tmsize_t got = layout_.tiled
                           ? TIFFReadRawTile(tif_, tile, raw_.data(), static_cast<tmsize_t>(size))
                           : TIFFReadRawStrip(tif_, tile, raw_.data(), static_cast<tmsize_t>(size));
  if (got <= 0) return std::nullopt;
  // A tile cut by the page's right or bottom edge inside a block of the level
  // is decoded whole: a reduced decode would average the tile's padding in.
  // (A band's stream ends at the page's right edge, where libjpeg averages
  // only what is there, as the pyramid does.)
  unsigned scaleLevel = std::min(level, kJpegLevels);
  const std::uint32_t block = (std::uint32_t{1} << scaleLevel) - 1;
  if (((partWidth & block) != 0 && layout_.tiled) || (partHeight & block) != 0) scaleLevel = 0;
  JpegTileRequest request;
  request.tables = jpegTables_;
  request.data = std::span<const std::uint8_t>(raw_.data(), static_cast<std::size_t>(got));
  request.colour = *jpegColour_;
  request.scaleDenominator = 1u << scaleLevel;
  request.tileWidth = layout_.blockWidth;
  request.tileHeight = layout_.blockHeight;
  std::string error;
  std::optional<DecodedPage> decoded = DecodeJpegTile(request, &error, lost);
  const std::uint32_t width = LevelLength(partWidth, scaleLevel);
  const std::uint32_t height = LevelLength(partHeight, scaleLevel);
  if (!error.empty()) *why = error;
  if (!decoded || decoded->width < width || decoded->height < height) {
    *lost = false;
    return std::nullopt;
  }
  DecodedPage pixels = Cropped(std::move(*decoded), width, height);
  if (layout_.photometric == PHOTOMETRIC_MINISWHITE) {
    for (std::uint8_t& byte : pixels.bytes) byte = static_cast<std::uint8_t>(255 - byte);
  }
  if (jpegColourStep_) jpegColourStep_->ConvertPage(pixels);
  if (level == scaleLevel) return pixels;
  return BuildReducedLevel(pixels, partWidth, partHeight, scaleLevel, level);
}

std::optional<DecodedPage> BlockPage::DecodePlain(std::uint32_t column, std::uint32_t row,
                                                  std::uint32_t partWidth, std::uint32_t partHeight,
                                                  unsigned level, bool* lost) {
  if (block_->Bytes() == 0 || block_->Bytes() > kMaxRawTileBytes) return std::nullopt;
  // A block that failed keeps what the decoder produced, as the whole-page
  // decoder keeps it, where its conversion turns the rest into white.
  *lost = !block_->Read(column * layout_.blockWidth, row * layout_.blockHeight);
  if (*lost && !conversion_->ConvertsUnreadRows()) return std::nullopt;
  DecodedPage pixels = WhitePage(format_, partWidth, partHeight);
  block_->ConvertInto(pixels, 0, 0, partWidth, partHeight);
  if (level == 0) return pixels;
  return BuildReducedLevel(pixels, partWidth, partHeight, 0, level);
}

}  // namespace tavik
