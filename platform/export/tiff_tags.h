// The tags of a page that say how its stored strips or tiles are read (size,
// samples, photometric, compression and its tables, fill order, planes,
// predictor, extra samples, colour map, YCbCr), and those that say what the
// page is (resolution, orientation, subfile type, ICC profile, names), copied
// from one open TIFF to another as tiffcp copies them.
#pragma once

#include <tiffio.h>

#include <cstdint>

namespace tavik {

// Copies the current directory's tags of `in` to the directory `out` is
// writing; the page is numbered `index` of `total` when the source numbers its
// pages. False when libtiff refuses a tag the data cannot be read without.
bool CopyPageTags(TIFF* in, TIFF* out, std::uint16_t index, std::uint16_t total);

}  // namespace tavik
