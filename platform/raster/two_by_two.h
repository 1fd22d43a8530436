// Resampling where every target pixel reads at most 2x2 page pixels: enlarging,
// 1:1, and shrinking by less than 2 (scrolling and zooming near 100% and above).
#pragma once

#include <cstdint>

#include "platform/raster/axis_weights.h"
#include "platform/raster/decoded_page.h"
#include "platform/raster/framebuffer.h"

namespace tavik {

// Whether no target pixel of the span reads more than two pixels along either axis.
bool ReadsAtMostTwoByTwo(const AxisWeights& columns, const AxisWeights& rows);

// Draws the visible span whose top-left target pixel is (left, top). Gives the
// same pixels as the general separable resampler: the same weighted sums, taken
// rows first so that a page row read by several target rows is spread across
// the target columns once, and in loops of plain arrays the compiler vectorises.
void ResampleTwoByTwo(const DecodedPage& page, const AxisWeights& columns, const AxisWeights& rows,
                      Framebuffer& target, std::int32_t left, std::int32_t top);

// The page at 1:1 along both axes: page pixels [pageLeft, pageLeft + width) of
// rows [pageTop, pageTop + height) copied to the target at (left, top), converted
// to opaque words (premultiplied ones composited), exactly as resampling with
// unit weights would give them.
void CopyOneToOne(const DecodedPage& page, std::uint32_t pageLeft, std::uint32_t pageTop,
                  std::uint32_t width, std::uint32_t height, Framebuffer& target, std::int32_t left,
                  std::int32_t top);

}  // namespace tavik
