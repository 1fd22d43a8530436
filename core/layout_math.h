// The two sizing rules that zooming, resizing and scrolling share.
#pragma once

#include <cstdint>

#include "core/int_math.h"

namespace tavik {

// Display extent of a page side at a zoom percent: natural x percent / 100 in
// double precision, truncated toward zero.
inline std::int32_t ZoomedExtent(std::int32_t natural, double percent) {
  return TruncToInt32(static_cast<double>(natural) * percent / 100.0);
}

// Clamps a scroll offset along one axis: first up to the lower limit
// (client - display - origin - 1), then down to the upper limit |origin|, so the
// upper limit wins where the two cross. While the bar is shown this keeps the
// page's near edge on screen between (client - display - 1) and 0.
inline std::int32_t ClampScrollOffset(std::int64_t offset, std::int32_t client, std::int32_t origin,
                                      std::int32_t display) {
  const std::int64_t lower = std::int64_t{client} - origin - display - 1;
  const std::int64_t upper = Abs64(origin);
  if (offset < lower) offset = lower;
  if (offset > upper) offset = upper;
  return ClampToInt32(offset);
}

// The thumb position for an offset: how far the page's near edge lies before
// the client area's start.
inline std::int32_t ThumbPosition(std::int32_t origin, std::int32_t offset) {
  return ClampToInt32(Abs64(std::int64_t{origin} + offset));
}

}  // namespace tavik
