// What the viewer needs of each TIFF directory (page), read once at open
// without touching pixel data.
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <vector>

#include "platform/image_codec.h"

namespace tavik {

struct TiffPageLayout {
  std::uint64_t offset = 0;                         // where the directory starts in the file
  std::uint32_t storedWidth = 0;                    // pixels per stored row
  std::uint32_t storedHeight = 0;                   // stored rows
  float xDpi = 72.0f;                               // along stored rows
  float yDpi = 72.0f;                               // along stored columns
  std::uint16_t orientation = ORIENTATION_TOPLEFT;  // 1..8, invalid values read as 1
};

// The layout of the directory libtiff has current.
TiffPageLayout ReadPageLayout(TIFF* tif);

struct DirectoryChain {
  std::vector<TiffPageLayout> pages;  // every page that can be read, in order
  bool broken = false;                // the chain goes on past the last page but cannot be followed
};

// Walks the directory chain from the first directory, stopping at its end, at
// the first unreadable directory, at a loop, or after `maxPages`. Leaves
// libtiff on an unspecified directory.
DirectoryChain ReadDirectoryChain(TIFF* tif, std::uint32_t maxPages);

// The page as the user sees it: orientations 5-8 store the page transposed, so
// its width, height and the two resolutions swap.
FrameInfo UprightFrameInfo(const TiffPageLayout& layout);

}  // namespace tavik
