// Compositing of premultiplied colour over the opaque client area.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/raster/framebuffer.h"

namespace tavik {

// Premultiplied `src` over the opaque `dst`; the result is opaque.
inline Argb Over(Argb src, Argb dst) {
  const std::uint32_t alpha = src >> 24;
  if (alpha == 255) return src;
  const std::uint32_t keep = 255 - alpha;
  Argb out = 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::uint32_t s = (src >> shift) & 0xFF;
    const std::uint32_t d = (dst >> shift) & 0xFF;
    out |= std::min<std::uint32_t>(255, s + (d * keep + 127) / 255) << shift;
  }
  return out;
}

}  // namespace tavik
