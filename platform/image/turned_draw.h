// Drawing a frame turned by quarter turns into any buffer of pixels: the
// window's client area, or a band of a printed page.
#pragma once

#include <cstdint>

#include "platform/image/image.h"
#include "platform/image/status.h"
#include "platform/raster/framebuffer.h"

namespace tavik {

// Draws the active frame of `image` turned `turns` quarter turns clockwise and
// scaled into (x, y, width, height) of `target`, blended over what is there.
// The rectangle is the turned frame's, so an odd turn exchanges the sides the
// frame is scaled to. Only the part inside the target is drawn, from what the
// frame has decoded, through one buffer of at most the target's size.
Status DrawScaledTurned(Image& image, Framebuffer& target, std::int32_t x, std::int32_t y,
                        std::int32_t width, std::int32_t height, int turns);

}  // namespace tavik
