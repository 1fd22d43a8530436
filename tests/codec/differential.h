// Checks every page of a TIFF file as the viewer shows it against libtiff's own
// reading (see libtiff_reference.h), and keeps the figures.
#pragma once

#include <string>

namespace tavik::testing {

struct DifferentialTally {
  int files = 0;
  int pages = 0;
  int exact = 0;            // every pixel equal
  int withinTolerance = 0;  // translucent pages off by at most 1 per channel
  int refusedFiles = 0;     // libtiff cannot open the file
  int refusedPages = 0;     // libtiff opens the page but cannot read its pixels
  // Of the refused pages, those the codec's direct strip or tile reading shows
  // anyway, equal to libtiff's reading through a memory map.
  int readBeyondLibtiff = 0;
};

// Opens `path` through the codec and, for every page, checks the page count,
// the upright size, the resolutions and the pixels drawn at 100% over white
// against libtiff. Reports mismatches as test failures.
//
// The decoded page itself (before drawing) must equal libtiff's premultiplied
// pixels exactly: no fast path of the decoder converts differently.
// Tolerance, for the drawn pixels only: on pages with alpha below 255 each
// channel may differ by 1, since the scaler blends the premultiplied page over
// white with its own rounding while the reference blends with exact integers.
void CheckAgainstLibtiff(const std::string& path, DifferentialTally* tally);

}  // namespace tavik::testing
