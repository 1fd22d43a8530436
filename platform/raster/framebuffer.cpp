/*
 * Resizes a window's pixel buffer, the constructor included: a new buffer filled with `fill` takes
 * the old pixels' top-left overlap row by row, then replaces the old one.
 */
#include "platform/raster/framebuffer.h"

#include <algorithm>

namespace tavik {

Framebuffer::Framebuffer(std::int32_t width, std::int32_t height, Argb fill) {
  Resize(width, height, fill);
}

void Framebuffer::Resize(std::int32_t width, std::int32_t height, Argb fill) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  std::vector<Argb> next(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
  const std::int32_t keepW = std::min(width, width_);
  const std::int32_t keepH = std::min(height, height_);
  for (std::int32_t y = 0; y < keepH; ++y) {
    // row(y) still strides by the old width, so the old rows are read before width_ changes.
    std::copy_n(row(y), keepW,
                next.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
  }
  pixels_ = std::move(next);
  width_ = width;
  height_ = height;
}

}  // namespace tavik
