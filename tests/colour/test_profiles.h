// ICC profiles made by Little CMS for the colour tests, as the bytes a file
// embeds.
#pragma once

#include <cstdint>
#include <vector>

namespace tavik::testing {

using Bytes = std::vector<std::uint8_t>;

// Adobe RGB (1998): its primaries, D65, gamma 563/256.
Bytes AdobeRgbProfile();
// Grey of gamma 1.8 on D50.
Bytes Grey18Profile();
// A CMYK press of its own (see test_profiles.cpp).
Bytes CmykProfile();

}  // namespace tavik::testing
