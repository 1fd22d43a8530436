// The sample layouts libtiff's RGBA interface refuses or misreads, each with
// a picture in that layout and the same picture as an 8-bit twin the interface
// reads: one table for the codec's tests and for the fuzz seeds.
#pragma once

#include <vector>

#include "tests/support/sample_writer.h"

namespace tavik::testing {

// What a layout's picture holds beyond plain levels.
enum class Values {
  Plain,       // levels 0..1, every one an 8-bit level the layout stores exactly
  OutOfRange,  // floats: some below the range, some above, some NaN
};

struct LayoutCase {
  const char* name;
  SampleSpec source;  // without its picture (see Picture)
  Values values = Values::Plain;
};

// Every layout of the table.
std::vector<LayoutCase> BeyondRgbaLayouts();

// The layout with its picture: colours that differ from pixel to pixel and
// channel to channel, alpha from transparent to opaque; for OutOfRange, some
// values below and above the range and some NaN. Palettes get their map.
SampleSpec Picture(const LayoutCase& layout);

// The same picture in 8-bit samples of the same photometric, colours and
// extras, contiguous, in strips: what the new layout's values show as, in
// 8 bits (clamped; NaN as the level that shows black).
SampleSpec EightBitTwin(const LayoutCase& layout);

}  // namespace tavik::testing
