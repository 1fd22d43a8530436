/*
 * Converts a SampleSpec into one page for the project's TIFF page writer: geometry and layout are
 * copied across, and the page's pixel callback asks the spec's level function for each sample,
 * which StoredBits turns into a palette index, a 16-, 24-, 32- or 64-bit float, or a scaled
 * integer.
 */
#include "tests/support/sample_writer.h"

#include <bit>
#include <cmath>
#include <span>

#include "tools/tiff_writer/tiff_page_writer.h"

namespace tavik::testing {
namespace {

// Rounds a double to the nearest half-precision float's bits (normal range and
// zero; the tests' values stay within it), NaN and infinities kept.
std::uint64_t ToHalf(double value) {
  if (std::isnan(value)) return 0x7E00;
  const std::uint64_t sign = std::signbit(value) ? 0x8000 : 0;
  const double magnitude = std::fabs(value);
  // 65520 lies halfway between the largest half, 65504, and 2^16, so it and anything above round
  // to infinity.
  if (std::isinf(magnitude) || magnitude >= 65520.0) return sign | 0x7C00;
  if (magnitude < std::ldexp(1.0, -14)) {  // subnormal: fraction of 2^-14
    return sign | static_cast<std::uint64_t>(std::lround(magnitude / std::ldexp(1.0, -24)));
  }
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);  // 0.5 <= fraction < 1
  // frexp gives magnitude = fraction * 2^exponent; 1.0 gives fraction 0.5 and exponent 1, so
  // mantissa 0 and exponent field 1 - 1 + 15 = 15.
  auto mantissa = static_cast<std::uint64_t>(std::lround((fraction * 2.0 - 1.0) * 1024.0));
  // Rounding up can carry into the exponent: a fraction just under 1 gives mantissa 1024, which
  // becomes 0 with the exponent raised.
  if (mantissa == 1024) {
    mantissa = 0;
    ++exponent;
  }
  return sign | static_cast<std::uint64_t>(exponent - 1 + 15) << 10 | mantissa;
}

// The 24-bit float: 1 sign, 7 exponent (bias 63), 16 fraction bits.
std::uint64_t ToFloat24(double value) {
  if (std::isnan(value)) return 0x7F8000;
  const std::uint64_t sign = std::signbit(value) ? 0x800000 : 0;
  const double magnitude = std::fabs(value);
  if (std::isinf(magnitude)) return sign | 0x7F0000;
  // Zero has no exponent frexp can normalise, so it keeps only its sign.
  if (magnitude == 0.0) return sign;
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);
  auto mantissa = static_cast<std::uint64_t>(std::lround((fraction * 2.0 - 1.0) * 65536.0));
  if (mantissa == 65536) {
    mantissa = 0;
    ++exponent;
  }
  return sign | static_cast<std::uint64_t>(exponent - 1 + 63) << 16 | mantissa;
}

// The stored bits of one sample of the given level.
std::uint64_t StoredBits(const SampleSpec& source, double level) {
  if (source.photometric == PHOTOMETRIC_PALETTE) return static_cast<std::uint64_t>(level);
  if (source.format == SAMPLEFORMAT_IEEEFP) {
    // Levels map linearly onto low..high: with -1000..3000, level 0.5 stores 1000.
    const double value = source.low + level * (source.high - source.low);
    switch (source.bits) {
      case 16:
        return ToHalf(value);
      case 24:
        return ToFloat24(value);
      case 32:
        return std::bit_cast<std::uint32_t>(static_cast<float>(value));
      default:
        return std::bit_cast<std::uint64_t>(value);
    }
  }
  const double max = std::ldexp(1.0, source.bits) - 1.0;
  const double clamped = level < 0.0 ? 0.0 : level > 1.0 ? 1.0 : level;
  std::uint64_t value;
  if (source.bits == 64) {
    // At 64 bits max rounds to 2^64 in a double, so level 1 is set to all ones directly rather
    // than cast out of range.
    value = clamped >= 1.0 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(clamped * max);
  } else {
    value = static_cast<std::uint64_t>(std::llround(clamped * max));
  }
  // Signed samples: level 0 is the most negative value (two's complement).
  if (source.format == SAMPLEFORMAT_INT) value ^= std::uint64_t{1} << (source.bits - 1);
  // The 64-bit case skips the mask, since shifting by 64 is undefined.
  return source.bits == 64 ? value : value & ((std::uint64_t{1} << source.bits) - 1);
}

}  // namespace

bool WriteSampleTiff(const std::string& path, const SampleSpec& source) {
  tiff_writer::Page page{
      .width = source.width,
      .height = source.height,
      .samples = {.photometric = source.photometric,
                  .bits = source.bits,
                  .colours = source.colourSamples,
                  .extras = source.extras,
                  .format = source.format,
                  .separate = source.separate,
                  .red = source.red,
                  .green = source.green,
                  .blue = source.blue},
      .compression = {.scheme = source.compression, .predictor = source.predictor},
      .tileSize = source.tileSize,
      .rowsPerStrip = 4,
  };
  if (source.writeRange) page.samples.range = {source.low, source.high};
  // Pixels past the page (in edge tiles) are level 0.
  page.pixel = [&source](std::uint32_t x, std::uint32_t y, std::span<std::uint64_t> out) {
    const bool inside = x < source.width && y < source.height;
    for (std::uint32_t s = 0; s < out.size(); ++s) {
      // Calls level once per sample of the pixel, colours then extras, as many as the writer's
      // span holds.
      out[s] = StoredBits(source, inside ? source.level(x, y, s) : 0.0);
    }
  };
  tiff_writer::TiffFileWriter file(path);
  return file.Append(page);
}

}  // namespace tavik::testing
