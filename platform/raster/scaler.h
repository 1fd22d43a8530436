// Scales a decoded page into a rectangle of a framebuffer.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/raster/axis_weights.h"
#include "platform/raster/decoded_page.h"
#include "platform/raster/framebuffer.h"
#include "platform/raster/page_pyramid.h"

namespace tavik {

// Draws the whole page stretched to (x, y, width, height) in target pixels,
// blended over the target (premultiplied Argb32 composites; the other forms are
// opaque). Each axis has its own factor: shrinking averages the exact source
// area under each target pixel, enlarging interpolates linearly between pixel
// centres, and an axis at 1:1 copies its pixels unchanged. Only target pixels
// inside both the rectangle and the target are computed, so the cost follows the
// visible destination area. A page whose buffer is shorter than its rows draws
// nothing.
void DrawPageScaled(const DecodedPage& page, Framebuffer& target, std::int32_t x, std::int32_t y,
                    std::int32_t width, std::int32_t height);

// As above, but a page shrunk enough (by 4 or more for a bilevel page, by 2 or
// more for others) is drawn from the pyramid's reduced copy that keeps two
// (bilevel) or one of its pixels under each target pixel (see PagePyramid for
// when it is built), so the cost follows the target size, not the page size.
// Against averaging the page itself, each channel stays within 2 on smooth
// content and within 64 (6 on average) on 1-bit text; 1:1, enlarging and milder
// shrinking read the page and give exactly the pixels above.
void DrawPageScaled(PagePyramid& page, Framebuffer& target, std::int32_t x, std::int32_t y,
                    std::int32_t width, std::int32_t height);

// A rectangle of a pyramid level, [left, right) x [top, bottom) in pixels of
// that level (level k: the page reduced by 2^k, see PagePyramid).
struct LevelRect {
  std::uint32_t left = 0;    // level pixels
  std::uint32_t top = 0;     // level pixels
  std::uint32_t right = 0;   // level pixels, one past the last column
  std::uint32_t bottom = 0;  // level pixels, one past the last row
};

// One draw of level `level` of a page stretched to a rectangle of the target,
// planned before any pixel is read, so that a caller holding only part of the
// level (a huge page kept as tiles) learns which level pixels it must supply.
// Drawing from a window that holds them gives exactly the pixels drawing from
// the whole level gives.
class LevelDraw {
 public:
  // The page is pageWidth x pageHeight page pixels; (x, y, width, height) is the
  // destination rectangle in target pixels. Only the part inside the target is
  // planned. nullopt when nothing of it is visible, or when `level` may not be
  // read at this size (see BuildAxisWeights).
  static std::optional<LevelDraw> Plan(std::uint32_t pageWidth, std::uint32_t pageHeight,
                                       unsigned level, const Framebuffer& target, std::int32_t x,
                                       std::int32_t y, std::int32_t width, std::int32_t height);

  // The level pixels the draw reads.
  LevelRect Reads() const;

  // Target rows the draw writes, the visible ones from the top.
  std::uint32_t RowCount() const { return static_cast<std::uint32_t>(rows_.taps.size()); }
  // The part of this draw that writes its rows [begin, end) (begin < end <=
  // RowCount()), as a draw of its own that reads only the level rows those
  // need: bands drawn one by one, or on several threads at once, give exactly
  // the pixels of the whole draw.
  LevelDraw Band(std::uint32_t begin, std::uint32_t end) const;

  // Draws from `window`, which holds the level's pixels from column windowLeft
  // and row windowTop (level pixels) on. Draws nothing unless the window holds
  // all of Reads() (and, for a bilevel window, windowLeft is a multiple of 8).
  void Draw(const DecodedPage& window, std::uint32_t windowLeft, std::uint32_t windowTop,
            Framebuffer& target) const;

 private:
  LevelDraw() = default;

  std::int32_t targetLeft_ = 0;  // target pixels: where the visible part starts
  std::int32_t targetTop_ = 0;   // target pixels
  bool oneToOne_ = false;        // the page itself at its own size: a plain copy
  AxisWeights columns_;          // source indices in level pixels, whole level
  AxisWeights rows_;             // source indices in level pixels, whole level
};

}  // namespace tavik
