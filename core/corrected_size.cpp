#include "core/corrected_size.h"

#include <algorithm>
#include <utility>

#include "core/int_math.h"

namespace tavik {

CorrectedSize CorrectedSizeOf(const FrameInfo& info, int turns) {
  if (info.width == 0 || info.height == 0) return {};
  std::int32_t width = ClampToInt32(info.width);
  std::int32_t height = ClampToInt32(info.height);

  const std::int32_t h = TruncToInt32(info.xDpi);
  const std::int32_t v = TruncToInt32(info.yDpi);

  // Shrink the side along the axis of higher resolution so both axes have the
  // same dots per inch. A negative resolution means nothing; leave the size be.
  if (h >= 0 && v >= 0) {
    if (h < v) {
      height = MulDiv(height, h, v);
    } else if (h > v) {
      width = MulDiv(width, v, h);
    }
  }
  // A side of 0 (a resolution under 1 dpi, or a ratio beyond the pixel count)
  // would divide by zero in the fits; one pixel is the smallest page there is.
  width = std::max(width, 1);
  height = std::max(height, 1);
  // A page turned a quarter (or three) shows its sides exchanged.
  if ((turns & 1) != 0) std::swap(width, height);
  return {width, height};
}

}  // namespace tavik
