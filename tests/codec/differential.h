// Checks every page of a TIFF file as the viewer shows it against libtiff's own
// reading (see libtiff_reference.h), and keeps the figures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/raster/decoded_page.h"

namespace tavik::testing {

struct DifferentialTally {
  int files = 0;
  int pages = 0;
  int exact = 0;            // every pixel equal
  int withinTolerance = 0;  // translucent pages off by at most 1 per channel
  int refusedFiles = 0;     // libtiff cannot open the file
  // Pages libtiff's RGBA interface reads only through a memory map, shown by
  // the codec's direct strip or tile reading equal to that reading.
  int readBeyondLibtiff = 0;
  // Pages whose samples libtiff reads but its RGBA interface refuses or
  // misreads (signed samples), shown by the codec's own sample conversion.
  int ownConversion = 0;
  // Pages shown white with a message: libtiff cannot read their samples.
  int unreadable = 0;
  // One line per page: the file, the page, and how it was shown or why not.
  std::vector<std::string> pageLines;
};

// A decoded page's pixel (x, y) as 0xAARRGGBB, premultiplied.
std::uint32_t DecodedPixel(const DecodedPage& page, std::uint32_t x, std::uint32_t y);

// The largest difference of one 8-bit channel between two 0xAARRGGBB pixels.
int ChannelDifference(std::uint32_t a, std::uint32_t b);

// Opens `path` through the codec and, for every page, checks the page count,
// the upright size, the resolutions and the pixels drawn at 100% over white
// against libtiff. Reports mismatches as test failures.
//
// Pages libtiff's RGBA interface refuses (in both its readings) or misreads
// (signed samples) must be shown by the codec's own conversion, whose pixels
// the layout table of generated_formats_test checks; only a page whose
// samples libtiff itself cannot read may be left white, and it must be
// reported.
//
// The decoded page itself (before drawing) must equal libtiff's premultiplied
// pixels exactly: no fast path of the decoder converts differently.
// Tolerance, for the drawn pixels only: on pages with alpha below 255 each
// channel may differ by 1, since the scaler blends the premultiplied page over
// white with its own rounding while the reference blends with exact integers.
void CheckAgainstLibtiff(const std::string& path, DifferentialTally* tally);

}  // namespace tavik::testing
