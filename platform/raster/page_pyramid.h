// A decoded page together with its reduced copies, so that drawing a large page
// small reads a copy near the target size instead of every page pixel.
//
// Level 0 is the page itself. Level k averages blocks of 2^k x 2^k page pixels
// (the blocks at the right and bottom edges hold what is left of the page, and
// their pixels average only that), so it is ceil(width / 2^k) x ceil(height / 2^k).
// A bilevel page's levels are 8-bit grey (the share of white in each block), so
// thin strokes turn grey instead of vanishing; every other form keeps its own.
//
// Levels are built on first use, each from the nearest finer level already held
// (or the page), and live as long as the pyramid: drop the pyramid with its page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/raster/decoded_page.h"

namespace tavik {

class PagePyramid {
 public:
  explicit PagePyramid(DecodedPage page);

  const DecodedPage& page() const { return page_; }

  // Levels from 0 (the page) to the first whose both sides are 1 pixel; 1 for a
  // page that is empty or whose buffer does not hold its rows (no level is built).
  unsigned LevelCount() const { return levelCount_; }

  // The level to draw from when the page is stretched to destWidth x destHeight:
  // the coarsest that still has at least two pixels (bilevel pages) or one
  // (other pages) under every target pixel along both axes; 0 (the page) for
  // 1:1, enlarging and mild shrinking.
  unsigned LevelFor(std::uint32_t destWidth, std::uint32_t destHeight) const;

  // The level a draw that wants `level` (from LevelFor) reads now: that level
  // when it is held or gets built now, else 0 (the page). A level is built when a
  // second draw wants it, or at once on a page so large that one direct draw costs
  // more than building: a page shown once (a print or a thumbnail) then pays
  // nothing extra, and redraws (scroll, repaint) read the level.
  unsigned LevelToDraw(unsigned level);

  // Level `level` (0 < level < LevelCount()), built now if not yet held; level 0
  // or a level out of range gives the page.
  const DecodedPage& Level(unsigned level);

  bool IsBuilt(unsigned level) const;
  // Bytes held by the built levels, the page not counted.
  std::size_t LevelBytes() const;

 private:
  DecodedPage page_;
  unsigned levelCount_ = 1;
  std::vector<std::unique_ptr<DecodedPage>> levels_;  // index = level; [0] stays empty
  std::vector<bool> wanted_;                          // a draw has wanted the level
};

// Level geometry without a decoded page, for pages drawn from tiles (see
// BlockPage): the same numbers a PagePyramid over such a page would give.
// Pixel format of level `level` of a page of `pageFormat`: level 0 is the page
// itself; reduced levels of a bilevel page hold grey shades.
PixelFormat LevelFormat(PixelFormat pageFormat, unsigned level);
// Sides of level `shift` of an axis of `length` page pixels: ceil(length / 2^shift).
std::uint32_t LevelLength(std::uint32_t length, unsigned shift);
// PagePyramid::LevelCount for a page of width x height (both > 0).
unsigned PyramidLevelCount(std::uint32_t width, std::uint32_t height);
// PagePyramid::LevelFor for a page of width x height (both > 0) of `format`.
unsigned PyramidLevelFor(PixelFormat format, std::uint32_t width, std::uint32_t height,
                         std::uint32_t destWidth, std::uint32_t destHeight);

// The level with `shift` halvings of `page` built from `finer`, which holds the
// page reduced by `finerShift` (0: the page itself), finerShift < shift.
DecodedPage BuildReducedLevel(const DecodedPage& finer, std::uint32_t pageWidth,
                              std::uint32_t pageHeight, unsigned finerShift, unsigned shift);

}  // namespace tavik
