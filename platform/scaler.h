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

// As above, but a page shrunk by 4 or more is drawn from the pyramid's reduced
// copy that keeps two of its pixels under each target pixel (see PagePyramid for
// when it is built), so the cost follows the target size, not the page size.
// Against averaging the page itself, each channel stays within 2 on smooth
// content and within 64 (6 on average) on 1-bit text; 1:1, enlarging and milder
// shrinking read the page and give exactly the pixels above.
void DrawPageScaled(PagePyramid& page, Framebuffer& target, std::int32_t x, std::int32_t y,
                    std::int32_t width, std::int32_t height);

}  // namespace tavik
