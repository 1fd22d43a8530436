// What the viewer needs of a TIFF directory (page), read from its tags
// without touching pixel data.
#pragma once

#include <tiffio.h>

#include <cstdint>

#include "platform/image/image_codec.h"

namespace tavik {

struct TiffPageLayout {
  std::uint32_t storedWidth = 0;                    // pixels per stored row
  std::uint32_t storedHeight = 0;                   // stored rows
  float xDpi = 72.0f;                               // along stored rows
  float yDpi = 72.0f;                               // along stored columns
  std::uint16_t orientation = ORIENTATION_TOPLEFT;  // 1..8, invalid values read as 1
  bool profileRefused = false;  // its colour profile cannot be used: shown without it
};

// The layout of the directory libtiff has current.
TiffPageLayout ReadPageLayout(TIFF* tif);

// The page as the user sees it: orientations 5-8 store the page transposed, so
// its width, height and the two resolutions swap.
FrameInfo UprightFrameInfo(const TiffPageLayout& layout);

}  // namespace tavik
