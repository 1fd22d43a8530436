// Identifiers of the ways an image's frames are counted: pages of a multi-page
// document, or frames in time of an animation.
#pragma once

#include <array>
#include <cstdint>

namespace tavik {

struct FrameDimensionId {
  std::array<std::uint8_t, 16> bytes{};
  friend bool operator==(const FrameDimensionId&, const FrameDimensionId&) = default;
};
static_assert(sizeof(FrameDimensionId) == 16);

// Pages of a multi-page document (a TIFF's directories).
inline constexpr FrameDimensionId kFrameDimensionPage{{0x54, 0x41, 0x56, 0x49, 0x4B, 0x2D, 0x50,
                                                       0x41, 0x47, 0x45, 0x00, 0x00, 0x00, 0x00,
                                                       0x00, 0x01}};
// Frames in time of an animation (an animated GIF's frames).
inline constexpr FrameDimensionId kFrameDimensionTime{{0x54, 0x41, 0x56, 0x49, 0x4B, 0x2D, 0x54,
                                                       0x49, 0x4D, 0x45, 0x00, 0x00, 0x00, 0x00,
                                                       0x00, 0x02}};

}  // namespace tavik
