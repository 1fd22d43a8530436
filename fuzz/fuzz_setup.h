// What every fuzz target does once before its first input.
#pragma once

#include <cstdint>
#include <string>

#include "platform/image/image.h"

namespace tavik::fuzz {

// Frames larger than this many pixels are not drawn by the harnesses. The codec's
// own budget (set small for fuzzing) refuses pages well below it; this bound only
// keeps a codec without such a check from spending the fuzzer's memory and time.
inline constexpr std::uint64_t kMaxDrawnPixels = 16u << 20;

// Sets the small page budget for the fuzz run (unless the environment already
// sets one).
void SetUpCodecs();

// The codec opener of the fuzz targets: the viewer's codecs (TIFF, then Qt's).
CodecOpener FuzzOpener();

// True when every page of the file at `path` (first frame dimension) is at most
// kMaxDrawnPixels, or the file does not open; false also for a file of very many pages.
bool PagesWithinDrawBound(const std::string& path);

}  // namespace tavik::fuzz
