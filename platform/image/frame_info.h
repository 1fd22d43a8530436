// The facts of one frame (a page, or a frame of an animation) as shown upright.
#pragma once

#include <cstdint>

namespace tavik {

// Size and resolution of one frame as shown upright (orientation applied).
struct FrameInfo {
  std::uint32_t width = 0;   // page pixels
  std::uint32_t height = 0;  // page pixels
  float xDpi = 0.0f;         // horizontal dots per inch
  float yDpi = 0.0f;         // vertical dots per inch
  // The frame has been decoded and has no translucent pixel form; false when
  // it may have (or is not decoded yet).
  bool opaque = false;
};

}  // namespace tavik
