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

// Bytes that one row of `width` pixels of `format` needs, without padding.
inline std::size_t RowBytes(PixelFormat format, std::uint32_t width) {
  switch (format) {
    case PixelFormat::Bilevel:
      return (std::size_t{width} + 7) / 8;
    case PixelFormat::Gray8:
      return width;
    case PixelFormat::Rgb32:
    case PixelFormat::Argb32:
      break;
  }
  return std::size_t{width} * 4;
}

// The buffer holds every row the page claims; only such a page may be read.
inline bool HoldsAllRows(const DecodedPage& page) {
  if (page.width == 0 || page.height == 0) return false;
  if (page.stride < RowBytes(page.format, page.width)) return false;
  return page.bytes.size() / page.stride >= page.height;
}

}  // namespace tavik
