// Scales a decoded page into a rectangle of a framebuffer.
#pragma once

#include <cstdint>

#include "platform/decoded_page.h"
#include "platform/framebuffer.h"
#include "platform/page_pyramid.h"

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

// As above, but a page shrunk well below its size is drawn from the pyramid's
// nearest reduced copy (built on first need), so the cost follows the target
// size, not the page size. Stays within a few levels of averaging the page
// itself; 1:1 and enlarging read the page, exactly as above.
void DrawPageScaled(PagePyramid& page, Framebuffer& target, std::int32_t x, std::int32_t y,
                    std::int32_t width, std::int32_t height);

}  // namespace tavik
