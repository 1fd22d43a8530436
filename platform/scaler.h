// Scales a decoded page into a rectangle of a framebuffer.
#pragma once

#include <cstdint>

#include "platform/decoded_page.h"
#include "platform/framebuffer.h"

namespace tavik {

// Draws the whole page stretched to (x, y, width, height) in target pixels,
// blended over the target. Only target pixels inside the rectangle and the
// target are computed, so the cost follows the visible destination area.
void DrawPageScaled(const DecodedPage& page, Framebuffer& target, std::int32_t x, std::int32_t y,
                    std::int32_t width, std::int32_t height);

}  // namespace tavik
