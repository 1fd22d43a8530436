// Small decoded pages for scaler tests, built from a function of the pixel.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>

#include "platform/raster/decoded_page.h"
#include "platform/raster/framebuffer.h"

namespace tavik::testing {

inline DecodedPage BilevelPage(std::uint32_t width, std::uint32_t height,
                               const std::function<bool(std::uint32_t, std::uint32_t)>& white) {
  DecodedPage page;
  page.format = PixelFormat::Bilevel;
  page.width = width;
  page.height = height;
  page.stride = (width + 7) / 8 + 1;  // a spare byte, as a padded decoder row may have
  page.bytes.assign(page.stride * height, 0);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      if (white(x, y)) page.row(y)[x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
    }
  }
  return page;
}

inline DecodedPage GrayPage(
    std::uint32_t width, std::uint32_t height,
    const std::function<std::uint8_t(std::uint32_t, std::uint32_t)>& level) {
  DecodedPage page;
  page.format = PixelFormat::Gray8;
  page.width = width;
  page.height = height;
  page.stride = width;
  page.bytes.resize(page.stride * height);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) page.row(y)[x] = level(x, y);
  }
  return page;
}

// A black Gray8 page, zero-filled in one go: for pages too large to build
// pixel by pixel (a call per pixel takes minutes under the sanitizers).
inline DecodedPage BlackGrayPage(std::uint32_t width, std::uint32_t height) {
  DecodedPage page;
  page.format = PixelFormat::Gray8;
  page.width = width;
  page.height = height;
  page.stride = width;
  page.bytes.assign(page.stride * height, 0);
  return page;
}

// Rgb32 or Argb32 (premultiplied) from 0xAARRGGBB words.
inline DecodedPage WordPage(PixelFormat format, std::uint32_t width, std::uint32_t height,
                            const std::function<Argb(std::uint32_t, std::uint32_t)>& colour) {
  DecodedPage page;
  page.format = format;
  page.width = width;
  page.height = height;
  page.stride = std::size_t{width} * 4;
  page.bytes.resize(page.stride * height);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const Argb word = colour(x, y);
      std::memcpy(page.row(y) + std::size_t{x} * 4, &word, 4);
    }
  }
  return page;
}

inline Argb Grey(std::uint32_t level) {
  return 0xFF000000u | (level * 0x010101u);
}

}  // namespace tavik::testing
