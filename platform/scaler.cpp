/*
 * Draws a decoded page into a framebuffer rectangle by nearest-neighbour sampling. Each target
 * pixel inside both the rectangle and the framebuffer picks one page pixel in proportion to its
 * offset. SourcePixel turns that pixel into Argb, and Over blends it onto the existing target
 * pixel.
 */
#include "platform/scaler.h"

#include <algorithm>
#include <cstring>

namespace tavik {
namespace {

Argb SourcePixel(const DecodedPage& page, std::uint32_t sx, std::uint32_t sy) {
  const std::uint8_t* row = page.row(sy);
  switch (page.format) {
    case PixelFormat::Bilevel: {
      // Bilevel rows pack 8 pixels per byte, most significant bit first, and a set bit is white;
      // sx=10 reads bit 5 of byte 1.
      const bool white = (row[sx >> 3] >> (7 - (sx & 7))) & 1;
      return white ? 0xFFFFFFFFu : 0xFF000000u;
    }
    case PixelFormat::Gray8: {
      const Argb g = row[sx];
      return 0xFF000000u | (g << 16) | (g << 8) | g;
    }
    case PixelFormat::Rgb32:
    case PixelFormat::Argb32: {
      Argb p;
      std::memcpy(&p, row + sx * 4, 4);
      // Rgb32 is forced opaque, while Argb32 keeps its alpha so that Over composites it.
      return page.format == PixelFormat::Rgb32 ? (p | 0xFF000000u) : p;
    }
  }
  return 0;
}

// Premultiplied source over an opaque destination.
Argb Over(Argb src, Argb dst) {
  const std::uint32_t a = src >> 24;
  if (a == 255) return src;
  const std::uint32_t inv = 255 - a;
  auto ch = [&](int shift) {
    const std::uint32_t s = (src >> shift) & 0xFF;
    const std::uint32_t d = (dst >> shift) & 0xFF;
    // The destination is scaled by inv/255 with rounding and added to the premultiplied source;
    // a=128 and d=200 give (25400+127)/255=100.
    return std::min<std::uint32_t>(255, s + (d * inv + 127) / 255) << shift;
  };
  return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

}  // namespace

// Nearest-neighbour placeholder; replaced by a filtered scaler.
void DrawPageScaled(const DecodedPage& page, Framebuffer& target, std::int32_t x, std::int32_t y,
                    std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0 || page.width == 0 || page.height == 0) return;
  const std::int64_t x0 = std::max<std::int64_t>(x, 0);
  const std::int64_t y0 = std::max<std::int64_t>(y, 0);
  // 64-bit sums keep x + width from overflowing.
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + width, target.width());
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + height, target.height());
  for (std::int64_t dy = y0; dy < y1; ++dy) {
    // The offset is floored to a page row; a 100-row page in 50 target rows maps offset 3 to row
    // 6.
    const auto sy = static_cast<std::uint32_t>((dy - y) * page.height / height);
    Argb* out = target.row(static_cast<std::int32_t>(dy));
    for (std::int64_t dx = x0; dx < x1; ++dx) {
      const auto sx = static_cast<std::uint32_t>((dx - x) * page.width / width);
      out[dx] = Over(SourcePixel(page, sx, sy), out[dx]);
    }
  }
}

}  // namespace tavik
