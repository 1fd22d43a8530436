// Decoding the pixels of one TIFF page into its most compact form.
#pragma once

#include <tiffio.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/image/status.h"
#include "platform/raster/decoded_page.h"

namespace tavik {

struct PageDecodeResult {
  // What could be decoded, upright; absent when nothing could be. Parts a
  // damaged page did not yield are white.
  std::optional<DecodedPage> page;
  // Ok; Damaged (part or all of the page's data could not be read),
  // TooLarge (over the budget, nothing decoded), UnknownFormat (a valid layout
  // or compression that cannot be read here), OutOfMemory.
  Status status = Status::Ok;
  // Why, in the user's words, when status is not Ok: the layout in words for
  // UnknownFormat, the sizes for TooLarge; empty for Damaged.
  std::string reason;
  // The decode was abandoned because `cancel` was raised; nothing else is set.
  bool cancelled = false;
};

// Decodes libtiff's current directory. 1-bit grey stays 1 bit, 8-bit grey (and
// other grey without alpha) becomes Gray8, everything else 32-bit. Common
// layouts are read strip by strip or tile by tile; the rest goes through
// libtiff's RGBA interface, whose pixels the fast paths reproduce exactly. No
// allocation for the page passes `budgetBytes`. When `cancel` is given it is
// looked at between strips, tiles and bands, and once raised the decode stops
// there and returns a cancelled result. `largestDraw`, when not 0, is the most
// target pixels a side the page will ever be drawn at: a page of JPEG strips
// is then decoded reduced by libjpeg (see jpeg_page.h), and any page is then
// reduced by averaging, to no less than that on each axis, so the page is
// smaller than its layout says (a bilevel page becomes grey).
PageDecodeResult DecodeTiffPage(TIFF* tif, std::uint64_t budgetBytes,
                                const std::atomic<bool>* cancel = nullptr,
                                std::uint32_t largestDraw = 0);

}  // namespace tavik
