// The fitted page rectangle, shared by the fit and the re-fit after a resize.
#pragma once

#include <cstdint>

namespace tavik {

struct FittedRect {
  std::int32_t originX = 0;  // client pixels
  std::int32_t originY = 0;  // client pixels
  std::int32_t width = 0;    // client pixels
  std::int32_t height = 0;   // client pixels
};

// The largest rectangle with the page's proportions inside a client area of
// clientWidth x clientHeight, centred: the height fit, unless it comes out wider
// than the client area, then the width fit. Page sides below 1 count as 1.
FittedRect FitPage(std::int32_t clientWidth, std::int32_t clientHeight, std::int32_t pageWidth,
                   std::int32_t pageHeight);

}  // namespace tavik
