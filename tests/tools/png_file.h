// PNG files the render tool writes, read back for the tests.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tavik::testing {

struct Png {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  bool alpha = false;              // the file has an alpha channel
  std::vector<std::uint8_t> rgba;  // 4 bytes a pixel whatever the file holds
  // 0xRRGGBB of pixel (x, y).
  std::uint32_t at(std::uint32_t x, std::uint32_t y) const {
    const std::size_t i = (std::size_t{y} * width + x) * 4;
    return std::uint32_t{rgba[i]} << 16 | std::uint32_t{rgba[i + 1]} << 8 | rgba[i + 2];
  }
  std::uint8_t alphaAt(std::uint32_t x, std::uint32_t y) const {
    return rgba[(std::size_t{y} * width + x) * 4 + 3];
  }
};

// The file's pixels; width 0 when it cannot be read as a PNG.
Png ReadPng(const std::string& path);

}  // namespace tavik::testing
