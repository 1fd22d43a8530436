// A large TIFF page drawn from the stored blocks each view needs, never decoded
// whole: tiles, or strips taken as full-width bands (a strip is a tile as wide
// as the page, as tall as the rows per strip).
//
// Each draw reads the pyramid level PagePyramid would read (level k: the page
// reduced by 2^k, ceil sizes, each level pixel the mean of its 2^k x 2^k block of
// page pixels), but only the level pixels under the visible target pixels, and
// only from the blocks that hold them. Decoded cells are kept in a TileCache, so
// a scroll decodes just the blocks that come into view. A fitted first paint
// streams through the blocks once, each reduced straight into the level.
//
// The blocks ("tiles" below, strips included) of level k form a grid of
// "cells" in level pixels:
// - while 2^k divides the tile sides, a cell is one file tile reduced by 2^k;
// - beyond that (level k > s, where 2^s is the largest power of two dividing
//   both tile sides; for strips, the rows per strip), a cell is a square of
//   2^(k - s) x 2^(k - s) file tiles (for strips, 2^(k - s) strips),
//   each reduced to level s and the square then reduced from level s to k, as
//   PagePyramid reduces a level from a finer one.
//
// Pixels against the whole-page path (DecodeTiffPage, then a PagePyramid):
// - level 0 is exactly the page;
// - other compressions: a cell of level k <= s is exactly the pyramid's level k
//   built from the page; deeper levels exactly its level k built from level s;
// - JPEG tiles are decoded by libjpeg at 1/2, 1/4 or 1/8 for levels 1 to 3 (and
//   at 1/8, then averaged, for deeper ones). libjpeg's reduced inverse transform
//   is close to, not the same as, averaging the full decode: on smooth content
//   each channel stays within 16 of the pyramid's level (a few pixels of
//   subsampled YCbCr at 1/2), 0.25 on average. Tiles cut by the page's edge
//   inside a block are decoded whole, so their padding is not averaged in.
//   libjpeg's own colour conversion and upsampling are the ones libtiff uses,
//   so level 0 is exact for JPEG too.
//
// Libtiff's current directory must be the page's when it is opened; a draw
// returns to it if the handle has moved elsewhere since.
//
// The cells a draw lacks are decoded side by side on up to DecodeWorkers()
// threads, the caller's among them, each through its own libtiff handle
// (opened on the page's file when first needed and kept while the page is),
// each cell reduced straight into its level. The pixels, and which damage is
// reported, do not depend on how many threads decode.
#pragma once

#include <tiffio.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/image/status.h"
#include "platform/raster/decoded_page.h"
#include "platform/raster/framebuffer.h"
#include "platform/raster/scaler.h"
#include "platform/raster/tile_cache.h"
#include "platform/tiff/block_decoder.h"
#include "platform/tiff/decode_workers.h"

namespace tavik {

// A strip whose stored rows take more than this is not taken as a band: such a
// page (one strip for the whole page, as many scanners write) is decoded whole.
inline constexpr std::uint64_t kMaxBandBytes = std::uint64_t{8} << 20;

class BlockPage {
 public:
  // Whether libtiff's current directory is a page this class can draw (tiles
  // whose sides are multiples of 8, or strips of at most kMaxBandBytes decoded;
  // 8-bit JPEG in YCbCr, RGB or grey, or any layout the whole-page decoder reads
  // block by block without libtiff's RGBA interface; stored upright) and whose
  // decoded pixels would take more than `tiledBytes` (tiled pages) or
  // `stripBytes` (pages of strips; past `pageBudget`, only when the strips
  // are in the file).
  static bool Wanted(TIFF* tif, std::uint64_t tiledBytes, std::uint64_t stripBytes,
                     std::uint64_t pageBudget);

  // Another libtiff handle on the page's file, for one worker; null when it
  // cannot be opened. The page moves it to its own directory.
  using HandleOpener = std::function<std::shared_ptr<TIFF>()>;

  // A page over libtiff's current directory; null when it is not a layout this
  // class draws. `tif` must outlive the page. Cells are decoded on up to
  // `workers` threads, those beyond the caller's through handles from
  // `openHandle` (with none, on the caller's thread alone).
  static std::unique_ptr<BlockPage> Open(TIFF* tif, std::size_t cacheBytes = kTileCacheBytes,
                                         HandleOpener openHandle = {},
                                         unsigned workers = DecodeWorkers());

  // As DrawPageScaled: the page stretched to (x, y, width, height) in target
  // pixels. Tiles that cannot be decoded are drawn white and reported once
  // through TakeDamage; so are tiles decoded in part (libtiff or libjpeg said
  // data was lost), drawn as far as they were decoded. OutOfMemory when the view's pixels could not
  // be had.
  Status Draw(Framebuffer& target, std::int32_t x, std::int32_t y, std::int32_t width,
              std::int32_t height);

  // Why the first damaged tile could not be decoded, once; nullopt otherwise.
  std::optional<std::string> TakeDamage();

  // The level a draw to width x height target pixels reads (see PyramidLevelFor).
  unsigned LevelFor(std::int32_t width, std::int32_t height) const;

  // A cell decoded ahead (by another BlockPage over the same page), to be kept
  // in this page's cache as if decoded here.
  struct HeldCell {
    TileKey key;
    std::shared_ptr<const DecodedPage> pixels;
  };
  // Decodes every cell of `level` (from LevelFor), as a fitted draw of the whole
  // page would, and returns them. Nothing when the level would take more than
  // `maxBytes` or half the cache, or once `cancel` is raised. Cells that cannot
  // be decoded are white, as in a draw, and noted for TakeDamage.
  std::vector<HeldCell> DecodeLevel(unsigned level, std::uint64_t maxBytes,
                                    const std::atomic<bool>* cancel = nullptr);
  // Once `abandon` is raised (from any thread), a draw stops between cells,
  // leaving the rest of its target as it was. It must outlive the page.
  void StopWhen(const std::atomic<bool>* abandon) { abandon_ = abandon; }
  // Keeps `cells` (from DecodeLevel over the same page) in the cache.
  void Adopt(std::vector<HeldCell> cells);
  // Every cell of `level` is in the cache: a draw reading that level decodes nothing.
  bool HoldsLevel(unsigned level) const;
  // The cells of `level` in the cache, to be adopted by a later BlockPage over
  // the same page.
  std::vector<HeldCell> HeldCells(unsigned level) const;

  std::uint32_t width() const { return blocks_.layout.width; }    // page pixels
  std::uint32_t height() const { return blocks_.layout.height; }  // page pixels
  PixelFormat format() const { return blocks_.format; }           // of level 0
  const TileCache& cache() const { return cache_; }
  // File tiles or strips decoded so far (each decode of one stored block counts once).
  std::uint64_t TilesDecoded() const;

 private:
  BlockPage(TIFF* tif, std::size_t cacheBytes, HandleOpener openHandle, unsigned workers);
  // Reads the directory's layout; false when it is not one this class draws.
  bool Describe();
  // Cells `keys`, decoded side by side; an entry stays null when `stop` was
  // raised before its cell was decoded. Damage is noted in the order of `keys`.
  // Throws std::bad_alloc when a cell's pixels could not be had.
  std::vector<std::shared_ptr<const DecodedPage>> DecodeCells(const std::vector<TileKey>& keys,
                                                              const std::atomic<bool>* stop);
  // Opens worker handles until `wanted` decoders exist, or none more can be
  // had; returns how many there are.
  unsigned Decoders(unsigned wanted);
  // Draws `band` of a draw whose window `cells` (at `keys`) cover, through a
  // window of the level rows it reads, kept in `window`.
  void DrawBand(const LevelDraw& band, const std::vector<TileKey>& keys,
                const std::vector<std::shared_ptr<const DecodedPage>>& cells, DecodedPage& window,
                Framebuffer& target) const;
  unsigned LevelToRead(unsigned wanted) const;
  std::uint32_t CellSide(unsigned level, bool across) const;  // level pixels
  void NoteDamage(std::string why);

  TIFF* tif_;
  PageBlocks blocks_;
  HandleOpener openHandle_;
  unsigned workers_;
  std::vector<std::shared_ptr<TIFF>> workerHandles_;     // before the decoders that read them
  std::vector<std::unique_ptr<BlockDecoder>> decoders_;  // [0]: through tif_; then the workers'
  bool noMoreHandles_ = false;                           // opening one failed
  TileCache cache_;
  bool damaged_ = false;
  bool damageTaken_ = false;
  const std::atomic<bool>* abandon_ = nullptr;
  std::string damage_;
};

}  // namespace tavik
