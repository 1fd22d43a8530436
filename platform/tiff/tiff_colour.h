// The colour step of a TIFF page: the ICC profile embedded in its directory
// (tag 34675), for the samples its photometric interpretation says it holds.
#pragma once

#include <tiffio.h>

#include <memory>

#include "platform/raster/colour_transform.h"
#include "platform/tiff/tiff_samples.h"

namespace tavik {

// The step for libtiff's current directory, of layout `s`: null when it has
// no profile, holds no grey, RGB or CMYK samples of more than one bit, colour
// management is off, or Little CMS refuses the profile (*refused then set,
// when given).
std::shared_ptr<const ColourTransform> TiffPageColour(TIFF* tif, const SampleLayout& s,
                                                      bool* refused = nullptr);

}  // namespace tavik
