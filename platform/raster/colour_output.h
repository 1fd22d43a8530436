// Where the colours of decoded pages go, for the whole process: pages whose
// samples come with an ICC profile are converted to sRGB, or to the display's
// own profile where the program was given one, as they are decoded. The
// conversions are made once per profile and kept for every file and thread.
//
// Colour management is off when the environment sets TAVIKVIEW_COLOUR=off or
// the program turns it off: pages then show their samples as stored.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/raster/colour_transform.h"

namespace tavik {

struct ColourOutput {
  bool managed = true;                       // false: pages show their samples as stored
  std::vector<std::uint8_t> displayProfile;  // the display's ICC profile; empty for sRGB
};

// Sets the output for pages decoded from now on (the program's settings and
// its display, before it opens files); conversions made for another output
// are dropped.
void SetColourOutput(ColourOutput output);

// The step that takes samples of kind `samples` described by `profile` to the
// output: null when colour management is off, and when Little CMS refuses the
// profile (*refused is then set, when given). Any thread.
std::shared_ptr<const ColourTransform> ColourStepFor(std::span<const std::uint8_t> profile,
                                                     ColourSamples samples,
                                                     bool* refused = nullptr);

}  // namespace tavik
