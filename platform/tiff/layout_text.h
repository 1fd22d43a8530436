// A TIFF page's way of storing its pixels, named in words for the user: what a
// message says of a valid page that TavikView cannot show ("16-bit CMYK",
// "32-bit complex samples", "2-bit palette with alpha").
#pragma once

#include <cstdint>
#include <string>

#include "platform/tiff/tiff_samples.h"

namespace tavik {

// The sample depth, kind and colour space of the layout, with its extra
// samples and plane arrangement where they are not the usual ones.
std::string LayoutText(const SampleLayout& layout);

// A compression scheme by its usual name ("LZW", "JPEG 2000"), or by number
// ("compression scheme 34999") when it has none here.
std::string CompressionText(std::uint16_t compression);

}  // namespace tavik
