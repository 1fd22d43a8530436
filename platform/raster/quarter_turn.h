// A picture turned by quarter turns clockwise, as the user asks for a page
// scanned sideways: where each pixel of the turned picture comes from in the
// upright one.
#pragma once

#include <cstdint>

namespace tavik {

struct QuarterTurn {
  int turns = 0;            // quarter turns clockwise, 0..3
  std::int32_t width = 0;   // upright picture's width, in its pixels
  std::int32_t height = 0;  // upright picture's height

  // Whether the turned picture's sides are the upright one's exchanged.
  bool SwapsSides() const { return (turns & 1) != 0; }

  struct Pixel {
    std::int32_t x = 0;
    std::int32_t y = 0;
  };
  // The upright pixel shown at (u, v) of the turned picture; (u, v) must lie
  // inside the turned picture (turned width x turned height).
  Pixel UprightOf(std::int32_t u, std::int32_t v) const {
    switch (turns & 3) {
      case 1:
        return {v, height - 1 - u};
      case 2:
        return {width - 1 - u, height - 1 - v};
      case 3:
        return {width - 1 - v, u};
      default:
        return {u, v};
    }
  }
};

}  // namespace tavik
