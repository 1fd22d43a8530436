// The TIFF Orientation tag: where the stored rows and columns go on screen.
#pragma once

#include <cstdint>

#include "platform/raster/decoded_page.h"

namespace tavik {

bool IsValidOrientation(std::uint16_t orientation);  // 1..8

// Orientations 5-8 store the page transposed: a stored row is a shown column.
bool SwapsAxes(std::uint16_t orientation);

// The page as the user sees it, from the page in stored row order. Keeps the
// pixel format. Orientation 1 (and any invalid value) returns `stored` as is.
// Throws std::bad_alloc when the upright copy cannot be had.
DecodedPage MakeUpright(DecodedPage stored, std::uint16_t orientation);

}  // namespace tavik
