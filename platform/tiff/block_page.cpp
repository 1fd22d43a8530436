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
// A draw reading this many level pixels or more is drawn in bands, on every worker.
constexpr std::uint64_t kLargeDrawPixels = std::uint64_t{1} << 20;

}  // namespace

BlockPage::BlockPage(TIFF* tif, std::size_t cacheBytes, HandleOpener openHandle, unsigned workers)
    : tif_(tif),
      openHandle_(std::move(openHandle)),
      workers_(std::max(workers, 1u)),
      cache_(cacheBytes) {}

std::unique_ptr<BlockPage> BlockPage::Open(TIFF* tif, std::size_t cacheBytes,
                                           HandleOpener openHandle, unsigned workers) {
  std::unique_ptr<BlockPage> page(new BlockPage(tif, cacheBytes, std::move(openHandle), workers));
  if (!page->Describe()) return nullptr;
  page->decoders_.push_back(std::make_unique<BlockDecoder>(tif, page->blocks_));
  return page;
}

bool BlockPage::Wanted(TIFF* tif, std::uint64_t tiledBytes, std::uint64_t stripBytes,
                       std::uint64_t pageBudget) {
  const auto page = Open(tif, 0);
  if (!page) return false;
  const auto bytes = PageBytes(page->format(), page->width(), page->height());
  if (page->blocks_.layout.tiled) return !bytes || *bytes > tiledBytes;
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
  PageBlocks& b = blocks_;
  b.layout = s;
  b.directory = TIFFCurrentDirOffset(tif_);
  if (s.width == 0 || s.height == 0 || s.blockWidth == 0 || s.blockHeight == 0) return false;
  // A compression libtiff cannot read is for the whole-page decoder to report.
  if (!TIFFIsCODECConfigured(s.compression)) return false;
  if (s.orientation != ORIENTATION_TOPLEFT) return false;
  if (s.tiled) {
    if (s.blockWidth % 8 != 0 || s.blockHeight % 8 != 0) return false;
    b.alignedLevels = static_cast<unsigned>(
        std::min(std::countr_zero(s.blockWidth), std::countr_zero(s.blockHeight)));
  } else {
    // A band spans the page's width: only its rows per strip align levels.
    b.alignedLevels = static_cast<unsigned>(std::countr_zero(s.blockHeight));
  }
  // JPEG tiles are read by libjpeg below; libtiff's own reading of YCbCr ones
  // would need the handle's colour mode switched for every tile. Other tiles
  // are read through libtiff when their rows are plain samples, as the
  // whole-page decoder reads them.
  if (ChooseDirect(s) != DirectKind::JpegYCbCr) b.conversion = RowConversion::For(tif_, s);
  if (b.conversion) {
    const StoredBlock block(tif_, s, *b.conversion);
    b.plain = block.Plain() && (s.tiled || block.Bytes() <= kMaxBandBytes);
    if (!b.plain) b.conversion.reset();
  }
  b.jpegColour = JpegColourOf(s);
  if (b.jpegColour && !s.tiled) {
    const auto stripBytes = PageBytes(PixelFormat::Rgb32, s.width, s.blockHeight);
    if (!stripBytes || *stripBytes > kMaxBandBytes) return false;
  }
  if (b.jpegColour) {
    b.jpegTables = JpegTablesOf(tif_);
    b.jpegColourStep = TiffPageColour(tif_, s);
    b.format = *b.jpegColour == JpegTileColour::Grey ? PixelFormat::Gray8 : PixelFormat::Rgb32;
    return true;
  }
  if (!b.conversion) return false;
  b.format = b.conversion->format();
  return true;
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

std::uint64_t BlockPage::TilesDecoded() const {
  std::uint64_t blocks = 0;
  for (const auto& decoder : decoders_) blocks += decoder->BlocksDecoded();
  return blocks;
}

// Cells of level k are 2^(k - e) tiles a side, e = min(k, s); in level pixels
// that is the tile side reduced by 2^e.
std::uint32_t BlockPage::CellSide(unsigned level, bool across) const {
  // A band's cells span the level's width, whatever 2^level divides.
  if (across && !blocks_.layout.tiled) return LevelLength(blocks_.layout.width, level);
  const unsigned e = std::min(level, blocks_.alignedLevels);
  return (across ? blocks_.layout.blockWidth : blocks_.layout.blockHeight) >> e;
}

// The level that `wanted` (from PyramidLevelFor) is drawn from: itself unless
// its cells would pass kMaxCellBytes while built, then the coarsest that does not.
unsigned BlockPage::LevelToRead(unsigned wanted) const {
  unsigned level = wanted;
  while (level > blocks_.alignedLevels) {
    const unsigned e = blocks_.alignedLevels;
    const std::uint64_t tilesPerSide = std::uint64_t{1} << (level - e);
    const std::uint64_t pageW =
        std::min<std::uint64_t>(tilesPerSide * blocks_.layout.blockWidth, blocks_.layout.width);
    const std::uint64_t pageH =
        std::min<std::uint64_t>(tilesPerSide * blocks_.layout.blockHeight, blocks_.layout.height);
    const auto bytes =
        PageBytes(LevelFormat(blocks_.format, e), LevelLength(static_cast<std::uint32_t>(pageW), e),
                  LevelLength(static_cast<std::uint32_t>(pageH), e));
    if (bytes && *bytes <= kMaxCellBytes) break;
    --level;
  }
  return level;
}

unsigned BlockPage::LevelFor(std::int32_t width, std::int32_t height) const {
  if (width <= 0 || height <= 0) return 0;
  return LevelToRead(PyramidLevelFor(blocks_.format, blocks_.layout.width, blocks_.layout.height,
                                     static_cast<std::uint32_t>(width),
                                     static_cast<std::uint32_t>(height)));
}

Status BlockPage::Draw(Framebuffer& target, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height) {
  if (width <= 0 || height <= 0) return Status::Ok;
  try {
    const unsigned level = LevelFor(width, height);
    const auto plan = LevelDraw::Plan(blocks_.layout.width, blocks_.layout.height, level, target, x,
                                      y, width, height);
    if (!plan) return Status::Ok;
    // The window: the level pixels the draw reads (level pixels), from a whole
    // byte of a bilevel row.
    const LevelRect reads = plan->Reads();
    const PixelFormat format = LevelFormat(blocks_.format, level);
    const std::uint32_t windowLeft =
        format == PixelFormat::Bilevel ? reads.left & ~std::uint32_t{7} : reads.left;
    const std::uint32_t windowWidth = reads.right - windowLeft;
    const std::uint32_t windowHeight = reads.bottom - reads.top;
    if (!PageBytes(format, windowWidth, windowHeight)) return Status::OutOfMemory;

    // The cells under the window: those held, and those decoded now.
    const std::uint32_t cellWidth = CellSide(level, true);
    const std::uint32_t cellHeight = CellSide(level, false);
    std::vector<TileKey> keys;
    std::vector<std::shared_ptr<const DecodedPage>> cells;
    std::vector<TileKey> missing;
    for (std::uint32_t row = reads.top / cellHeight; row <= (reads.bottom - 1) / cellHeight;
         ++row) {
      for (std::uint32_t column = windowLeft / cellWidth; column <= (reads.right - 1) / cellWidth;
           ++column) {
        keys.push_back({level, column, row});
        cells.push_back(cache_.Find(keys.back()));
        if (!cells.back()) missing.push_back(keys.back());
      }
    }
    if (abandon_ != nullptr && abandon_->load(std::memory_order_relaxed)) return Status::Ok;
    std::vector<std::shared_ptr<const DecodedPage>> decoded = DecodeCells(missing, abandon_);
    for (std::size_t i = 0, next = 0; i < keys.size(); ++i) {
      if (cells[i]) continue;
      cells[i] = std::move(decoded[next++]);
      if (cells[i]) cache_.Put(keys[i], cells[i]);
    }
    // A draw abandoned between cells leaves its target as it was.
    if (std::find(cells.begin(), cells.end(), nullptr) != cells.end()) return Status::Ok;

    // Drawn in bands of target rows, side by side when the draw is large,
    // each from a window of the level rows it reads copied out of the cells.
    const std::uint32_t rowCount = plan->RowCount();
    const bool large = std::uint64_t{windowWidth} * windowHeight >= kLargeDrawPixels;
    const unsigned threads = large ? workers_ : 1;
    const std::uint32_t bands = large ? std::min(rowCount, 4 * threads) : 1;
    std::vector<DecodedPage> windows(threads);  // one per thread, reused from band to band
    std::atomic<bool> outOfMemory{false};
    ForEachOnWorkers(threads, bands, [&](unsigned worker, std::size_t b) {
      const auto begin = static_cast<std::uint32_t>(std::uint64_t{rowCount} * b / bands);
      const auto end = static_cast<std::uint32_t>(std::uint64_t{rowCount} * (b + 1) / bands);
      if (begin == end) return true;
      try {
        DrawBand(plan->Band(begin, end), keys, cells, windows[worker], target);
      } catch (const std::bad_alloc&) {
        outOfMemory.store(true, std::memory_order_relaxed);
        return false;
      }
      return true;
    });
    if (outOfMemory.load()) return Status::OutOfMemory;
  } catch (const std::bad_alloc&) {
    return Status::OutOfMemory;
  }
  return Status::Ok;
}

void BlockPage::DrawBand(const LevelDraw& band, const std::vector<TileKey>& keys,
                         const std::vector<std::shared_ptr<const DecodedPage>>& cells,
                         DecodedPage& window, Framebuffer& target) const {
  const LevelRect reads = band.Reads();
  const unsigned level = keys.front().level;
  window.format = LevelFormat(blocks_.format, level);
  const std::uint32_t windowLeft =
      window.format == PixelFormat::Bilevel ? reads.left & ~std::uint32_t{7} : reads.left;
  window.width = reads.right - windowLeft;
  window.height = reads.bottom - reads.top;
  window.stride = RowBytes(window.format, window.width);
  // Every byte is copied from the cells next, which cover the whole draw. The
  // bands of a draw differ by a row or two: room for a few more keeps the
  // later ones in the same buffer instead of fresh memory for each.
  const std::size_t bytes = window.stride * window.height;
  if (bytes > window.bytes.capacity()) window.bytes.reserve(bytes + bytes / 4);
  window.bytes.resize(bytes);
  const std::uint32_t cellWidth = CellSide(level, true);
  const std::uint32_t cellHeight = CellSide(level, false);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    CopyOverlap(*cells[i], keys[i].column * cellWidth, keys[i].row * cellHeight, window, windowLeft,
                reads.top);
  }
  band.Draw(window, windowLeft, reads.top, target);
}

std::vector<BlockPage::HeldCell> BlockPage::DecodeLevel(unsigned level, std::uint64_t maxBytes,
                                                        const std::atomic<bool>* cancel) {
  std::vector<HeldCell> cells;
  const std::uint32_t levelWidth = LevelLength(blocks_.layout.width, level);
  const std::uint32_t levelHeight = LevelLength(blocks_.layout.height, level);
  // A level too large to keep in the cache is left to the draws that need it.
  const auto bytes = PageBytes(LevelFormat(blocks_.format, level), levelWidth, levelHeight);
  if (!bytes || *bytes > std::min<std::uint64_t>(maxBytes, cache_.Budget() / 2)) return cells;
  const std::uint32_t cellWidth = CellSide(level, true);
  const std::uint32_t cellHeight = CellSide(level, false);
  try {
    std::vector<TileKey> missing;
    for (std::uint32_t row = 0; row <= (levelHeight - 1) / cellHeight; ++row) {
      for (std::uint32_t column = 0; column <= (levelWidth - 1) / cellWidth; ++column) {
        const TileKey key{level, column, row};
        if (auto held = cache_.Find(key)) {
          cells.push_back({key, std::move(held)});
        } else {
          missing.push_back(key);
        }
      }
    }
    std::vector<std::shared_ptr<const DecodedPage>> decoded = DecodeCells(missing, cancel);
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return {};
    for (std::size_t i = 0; i < missing.size(); ++i) {
      if (!decoded[i]) return {};
      cache_.Put(missing[i], decoded[i]);
      cells.push_back({missing[i], std::move(decoded[i])});
    }
  } catch (const std::bad_alloc&) {
    return {};
  }
  return cells;
}

unsigned BlockPage::Decoders(unsigned wanted) {
  while (decoders_.size() < wanted && openHandle_ && !noMoreHandles_) {
    std::shared_ptr<TIFF> handle = openHandle_();
    if (!handle || !TIFFSetSubDirectory(handle.get(), blocks_.directory) ||
        TIFFCurrentDirOffset(handle.get()) != blocks_.directory) {
      noMoreHandles_ = true;
      break;
    }
    workerHandles_.push_back(handle);
    decoders_.push_back(std::make_unique<BlockDecoder>(handle.get(), blocks_));
  }
  return static_cast<unsigned>(std::min<std::size_t>(wanted, decoders_.size()));
}

std::vector<std::shared_ptr<const DecodedPage>> BlockPage::DecodeCells(
    const std::vector<TileKey>& keys, const std::atomic<bool>* stop) {
  std::vector<std::shared_ptr<const DecodedPage>> cells(keys.size());
  if (keys.empty()) return cells;
  std::vector<std::optional<std::string>> damage(keys.size());
  const unsigned threads =
      Decoders(static_cast<unsigned>(std::min<std::size_t>(workers_, keys.size())));
  std::atomic<bool> outOfMemory{false};
  ForEachOnWorkers(threads, keys.size(), [&](unsigned worker, std::size_t i) {
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) return false;
    try {
      cells[i] = std::make_shared<const DecodedPage>(
          decoders_[worker]->DecodeCell(keys[i].level, keys[i].column, keys[i].row, &damage[i]));
    } catch (const std::bad_alloc&) {
      outOfMemory.store(true, std::memory_order_relaxed);
      return false;
    }
    return true;
  });
  if (outOfMemory.load()) throw std::bad_alloc();
  for (std::optional<std::string>& why : damage) {
    if (why) NoteDamage(std::move(*why));
  }
  return cells;
}

void BlockPage::Adopt(std::vector<HeldCell> cells) {
  for (HeldCell& cell : cells) cache_.Put(cell.key, std::move(cell.pixels));
}

bool BlockPage::HoldsLevel(unsigned level) const {
  const std::uint64_t across =
      (std::uint64_t{LevelLength(blocks_.layout.width, level)} + CellSide(level, true) - 1) /
      CellSide(level, true);
  const std::uint64_t down =
      (std::uint64_t{LevelLength(blocks_.layout.height, level)} + CellSide(level, false) - 1) /
      CellSide(level, false);
  return cache_.CountOfLevel(level) == across * down;
}

std::vector<BlockPage::HeldCell> BlockPage::HeldCells(unsigned level) const {
  std::vector<HeldCell> cells;
  for (auto& [key, pixels] : cache_.HeldOfLevel(level)) cells.push_back({key, std::move(pixels)});
  return cells;
}

}  // namespace tavik
