// A decoded page in the smallest form that holds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavik {

enum class PixelFormat {
  Bilevel,  // 1 bit per pixel, most significant bit first; 1 is white, 0 is black
  Gray8,    // 8-bit grey, 0 is black
  Rgb32,    // 0xFFRRGGBB words, opaque
  Argb32,   // 0xAARRGGBB words, premultiplied alpha
};

struct DecodedPage {
  PixelFormat format = PixelFormat::Rgb32;
  std::uint32_t width = 0;   // page pixels
  std::uint32_t height = 0;  // page pixels
  std::size_t stride = 0;    // bytes from one row to the next
  std::vector<std::uint8_t> bytes;

  const std::uint8_t* row(std::uint32_t y) const { return bytes.data() + y * stride; }
  std::uint8_t* row(std::uint32_t y) { return bytes.data() + y * stride; }
};

}  // namespace tavik
