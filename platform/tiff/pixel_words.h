// 32-bit page pixels as the TIFF readers write them: 0xAARRGGBB words, stored
// in the machine's byte order, alpha premultiplied as libtiff's RGBA interface
// premultiplies it.
#pragma once

#include <cstdint>
#include <cstring>

namespace tavik {

inline std::uint32_t PackArgb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

inline void StoreWord(std::uint8_t* at, std::uint32_t word) {
  std::memcpy(at, &word, 4);
}

// A colour sample multiplied by its unassociated alpha, rounded to nearest
// exactly as libtiff's RGBA interface does.
inline std::uint32_t Premultiply(std::uint32_t value, std::uint32_t alpha) {
  return (value * alpha + 127) / 255;
}

}  // namespace tavik
