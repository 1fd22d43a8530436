// Writes one-page TIFF files of any sample layout libtiff writes (integer
// samples of 1 to 64 bits, signed or not, IEEE floats of 16, 24, 32 and 64
// bits, grey, RGB, CMYK and palette pages, alpha, separate planes), each
// sample given as a level from 0 (none) to 1 (full), so that the same picture
// can be written in two layouts and the two readings compared. Written by the
// project's TIFF writer.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavik::testing {

struct SampleSpec {
  std::uint32_t width = 19;
  std::uint32_t height = 13;
  std::uint16_t bits = 8;
  std::uint16_t format = 1;       // SAMPLEFORMAT_UINT, _INT or _IEEEFP
  std::uint16_t photometric = 1;  // PHOTOMETRIC_MINISBLACK, _MINISWHITE, _RGB, _SEPARATED, _PALETTE
  std::uint16_t colourSamples = 1;
  std::vector<std::uint16_t> extras;  // EXTRASAMPLE_* of each extra sample, after the colours
  bool separate = false;              // PLANARCONFIG_SEPARATE
  std::uint16_t compression = 1;
  std::uint16_t predictor = 1;
  std::uint32_t tileSize = 0;  // 0: strips of 4 rows; else square tiles (a multiple of 16)
  // Floats: the values written for levels 0 and 1, and whether they are given
  // as SMinSampleValue and SMaxSampleValue (else the range must be 0 to 1).
  double low = 0.0;
  double high = 1.0;
  bool writeRange = false;
  // Level of sample `s` (colours, then extras) of pixel (x, y); may lie
  // outside 0..1 or be NaN for floats. Integers store round(level * max).
  // Palette pages: the index itself.
  std::function<double(std::uint32_t x, std::uint32_t y, std::uint32_t s)> level;
  // Palette pages: the colour map, red, green and blue, 2^bits 16-bit entries each.
  std::vector<std::uint16_t> red, green, blue;
};

// Writes `source` to `path`; false on a libtiff error.
bool WriteSampleTiff(const std::string& path, const SampleSpec& source);

}  // namespace tavik::testing
