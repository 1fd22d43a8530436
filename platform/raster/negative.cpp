/*
 * Inverts, in place, the colour bytes of the part of a rectangle that lies inside a framebuffer,
 * keeping alpha.
 */
#include "platform/raster/negative.h"

#include <algorithm>

namespace tavik {

void InvertRect(Framebuffer& target, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height) {
  const std::int64_t left = std::max<std::int64_t>(0, x);
  const std::int64_t top = std::max<std::int64_t>(0, y);
  // Summed in 64 bits so x + width cannot overflow; a negative or zero size leaves right <= left
  // and no column is touched.
  const std::int64_t right = std::min<std::int64_t>(target.width(), std::int64_t{x} + width);
  const std::int64_t bottom = std::min<std::int64_t>(target.height(), std::int64_t{y} + height);
  for (std::int64_t row = top; row < bottom; ++row) {
    Argb* p = target.row(static_cast<std::int32_t>(row));
    // XOR flips the three low bytes: 0xFF102030 becomes 0xFFEFDFCF.
    for (std::int64_t col = left; col < right; ++col) p[col] ^= 0x00FFFFFFu;
  }
}

}  // namespace tavik
