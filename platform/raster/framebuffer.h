// The pixels of a window's client area: what the drawing surface draws into
// and what the window presents.
#pragma once

#include <cstdint>
#include <vector>

namespace tavik {

// 0xAARRGGBB in a 32-bit word (on little-endian machines the bytes are B, G, R, A,
// which is Qt's Format_RGB32 / Format_ARGB32_Premultiplied layout). The client area
// is always opaque, so alpha is 0xFF everywhere.
using Argb = std::uint32_t;
inline constexpr Argb kOpaqueWhite = 0xFFFFFFFFu;

class Framebuffer {
 public:
  Framebuffer() = default;
  Framebuffer(std::int32_t width, std::int32_t height, Argb fill = kOpaqueWhite);

  std::int32_t width() const { return width_; }    // client pixels
  std::int32_t height() const { return height_; }  // client pixels
  Argb* row(std::int32_t y) { return pixels_.data() + static_cast<std::size_t>(y) * stride(); }
  const Argb* row(std::int32_t y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * stride();
  }
  std::size_t stride() const { return static_cast<std::size_t>(width_); }  // in pixels
  Argb pixel(std::int32_t x, std::int32_t y) const { return row(y)[x]; }
  Argb* data() { return pixels_.data(); }
  const Argb* data() const { return pixels_.data(); }

  // Changes the size, keeping the pixels that stay inside it; uncovered area becomes `fill`.
  // Negative sizes count as 0.
  void Resize(std::int32_t width, std::int32_t height, Argb fill = kOpaqueWhite);

 private:
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::vector<Argb> pixels_;
};

}  // namespace tavik
