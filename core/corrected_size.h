// A page's corrected size: its pixel size with both axes brought to the same
// dots per inch, then turned by the user's quarter turns. The viewer lays the
// active page out by it; the thumbnails keep its proportions.
#pragma once

#include <cstdint>

#include "platform/image/frame_info.h"

namespace tavik {

struct CorrectedSize {
  std::int32_t width = 1;   // page pixels, at least 1
  std::int32_t height = 1;  // page pixels, at least 1
};

// The corrected size of a page with facts `info` (all 0 when they could not be
// read: a page of one pixel), turned `turns` quarter turns.
CorrectedSize CorrectedSizeOf(const FrameInfo& info, int turns);

}  // namespace tavik
