#include "tests/support/sample_layouts.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "tests/support/tiff_writer.h"

namespace tavik::testing {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

SampleSpec Samples(std::uint16_t bits, std::uint16_t format, std::uint16_t photometric,
                   std::uint16_t colours) {
  SampleSpec s;
  s.bits = bits;
  s.format = format;
  s.photometric = photometric;
  s.colourSamples = colours;
  return s;
}

SampleSpec With(SampleSpec s, std::vector<std::uint16_t> extras, bool separate = false,
                std::uint32_t tile = 0, std::uint16_t compression = COMPRESSION_NONE) {
  s.extras = std::move(extras);
  s.separate = separate;
  s.tileSize = tile;
  s.compression = compression;
  return s;
}

SampleSpec Ranged(SampleSpec s, double low, double high) {
  s.low = low;
  s.high = high;
  s.writeRange = true;
  return s;
}

constexpr std::uint16_t U = SAMPLEFORMAT_UINT;
constexpr std::uint16_t I = SAMPLEFORMAT_INT;
constexpr std::uint16_t F = SAMPLEFORMAT_IEEEFP;
constexpr std::uint16_t Black = PHOTOMETRIC_MINISBLACK;
constexpr std::uint16_t White = PHOTOMETRIC_MINISWHITE;
constexpr std::uint16_t Rgb = PHOTOMETRIC_RGB;
constexpr std::uint16_t Cmyk = PHOTOMETRIC_SEPARATED;
constexpr std::uint16_t Palette = PHOTOMETRIC_PALETTE;
constexpr std::uint16_t Assoc = EXTRASAMPLE_ASSOCALPHA;
constexpr std::uint16_t Unassoc = EXTRASAMPLE_UNASSALPHA;
constexpr std::uint16_t Unspecified = EXTRASAMPLE_UNSPECIFIED;

}  // namespace

std::vector<LayoutCase> BeyondRgbaLayouts() {
  std::vector<LayoutCase> layouts = {
      // Integer grey of every kind of width: packed, whole bytes, 24 and 32 bits.
      {"grey-3", Samples(3, U, Black, 1)},
      {"grey-5-min-is-white", Samples(5, U, White, 1)},
      {"grey-7", Samples(7, U, Black, 1)},
      {"grey-10", Samples(10, U, Black, 1)},
      {"grey-12-min-is-white", Samples(12, U, White, 1)},
      {"grey-12-tiled", With(Samples(12, U, Black, 1), {}, false, 16)},
      {"grey-14-lzw", With(Samples(14, U, Black, 1), {}, false, 0, COMPRESSION_LZW)},
      {"grey-24", Samples(24, U, Black, 1)},
      {"grey-32", Samples(32, U, Black, 1)},
      {"grey-64", Samples(64, U, Black, 1)},
      // Signed grey and colour: the most negative value is black.
      {"grey-int8", Samples(8, I, Black, 1)},
      {"grey-int16-min-is-white", Samples(16, I, White, 1)},
      {"grey-int32", Samples(32, I, Black, 1)},
      {"rgb-int8", Samples(8, I, Rgb, 3)},
      {"rgb-int16-tiled", With(Samples(16, I, Rgb, 3), {}, false, 16)},
      // Floats, from 0..1 or from the file's range.
      {"grey-float16", Samples(16, F, Black, 1)},
      {"grey-float24", Samples(24, F, Black, 1)},
      {"grey-float32", Samples(32, F, Black, 1)},
      {"grey-float64-range", Ranged(Samples(64, F, Black, 1), -1000.0, 3000.0)},
      {"grey-float32-min-is-white-range", Ranged(Samples(32, F, White, 1), 10.0, 20.0)},
      {"grey-float32-clamped-nan", Samples(32, F, Black, 1), Values::OutOfRange},
      {"grey-float32-min-is-white-nan", Samples(32, F, White, 1), Values::OutOfRange},
      {"rgb-float32-nan", Samples(32, F, Rgb, 3), Values::OutOfRange},
      {"rgb-float16", Samples(16, F, Rgb, 3)},
      {"rgb-float32-predictor-deflate",
       [] {
         SampleSpec s = With(Samples(32, F, Rgb, 3), {}, false, 0, COMPRESSION_ADOBE_DEFLATE);
         s.predictor = PREDICTOR_FLOATINGPOINT;
         return s;
       }()},
      {"rgb-float64-planes", With(Samples(64, F, Rgb, 3), {}, true)},
      {"rgb-float32-planes-tiled", With(Samples(32, F, Rgb, 3), {}, true, 16)},
      // Integer colour of other widths, contiguous and in planes.
      {"rgb-2", Samples(2, U, Rgb, 3)},
      {"rgb-4-planes", With(Samples(4, U, Rgb, 3), {}, true)},
      {"rgb-10", Samples(10, U, Rgb, 3)},
      {"rgb-12-planes-tiled", With(Samples(12, U, Rgb, 3), {}, true, 16)},
      {"rgb-24", Samples(24, U, Rgb, 3)},
      {"rgb-32-planes", With(Samples(32, U, Rgb, 3), {}, true)},
      // Alpha, associated and not, in all of these.
      {"rgba-12-unassociated", With(Samples(12, U, Rgb, 3), {Unassoc})},
      {"rgba-12-associated-planes", With(Samples(12, U, Rgb, 3), {Assoc}, true)},
      {"rgba-float32-unassociated", With(Samples(32, F, Rgb, 3), {Unassoc})},
      {"rgba-32-undefined-extra", With(Samples(32, U, Rgb, 3), {Unspecified})},
      // Grey with associated alpha only: the interface sets unassociated alpha
      // beside an 8-bit grey without multiplying it in, so that twin is no reference.
      {"grey-alpha-10-associated", With(Samples(10, U, Black, 1), {Assoc})},
      {"grey-alpha-float32-associated-planes", With(Samples(32, F, Black, 1), {Assoc}, true)},
      // CMYK of 16 bits and floats, and with an extra channel, which is ignored.
      {"cmyk-16", Samples(16, U, Cmyk, 4)},
      {"cmyk-16-planes", With(Samples(16, U, Cmyk, 4), {}, true)},
      {"cmyk-16-extra-channel", With(Samples(16, U, Cmyk, 4), {Unassoc})},
      {"cmyk-16-tiled-lzw", With(Samples(16, U, Cmyk, 4), {}, false, 16, COMPRESSION_LZW)},
      {"cmyk-float32", Samples(32, F, Cmyk, 4)},
      {"cmyk-float32-nan", Samples(32, F, Cmyk, 4), Values::OutOfRange},
      // Palettes beyond 8 bits, and of depths the interface does not take.
      {"palette-16", Samples(16, U, Palette, 1)},
      {"palette-16-tiled", With(Samples(16, U, Palette, 1), {}, false, 16)},
      {"palette-6", Samples(6, U, Palette, 1)},
  };
  return layouts;
}

namespace {

bool IsPalette(const SampleSpec& s) {
  return s.photometric == PHOTOMETRIC_PALETTE;
}

// A level of 0..255 that a layout of `bits` integer bits stores exactly
// (below 8 bits, the nearest of its own levels).
double Level(unsigned k, const SampleSpec& s) {
  const double level = (k % 256) / 255.0;
  if (s.format != SAMPLEFORMAT_IEEEFP && s.bits < 8) {
    const double max = std::ldexp(1.0, s.bits) - 1.0;
    return std::round(level * max) / max;
  }
  return level;
}

// Palette pages use 2^min(bits, 8) colours spread over the index range.
std::uint32_t PaletteColours(const SampleSpec& s) {
  return 1u << std::min<unsigned>(s.bits, 8);
}

std::uint32_t PaletteStep(const SampleSpec& s) {
  return (1u << s.bits) / PaletteColours(s);
}

// The picture: colours that differ from pixel to pixel and channel to channel,
// alpha from transparent to opaque; for OutOfRange, some values below and
// above the range and some NaN.
double PictureLevel(const LayoutCase& layout, std::uint32_t x, std::uint32_t y, std::uint32_t s) {
  const SampleSpec& source = layout.source;
  if (IsPalette(source)) return ((x * 7 + y * 13) % PaletteColours(source)) * PaletteStep(source);
  if (layout.values == Values::OutOfRange) {
    switch ((x + 3 * y + s) % 7) {
      case 0:
        return kNaN;
      case 1:
        return -0.5;
      case 2:
        return 7.0;
      default:
        break;
    }
  }
  return Level(x * 37 + y * 11 + s * 71 + 3, source);
}

// The twin's level of the same sample: what the new layout's value shows as,
// in 8 bits (clamped; NaN as the level that shows black).
double TwinLevel(const LayoutCase& layout, std::uint32_t x, std::uint32_t y, std::uint32_t s) {
  const SampleSpec& source = layout.source;
  if (IsPalette(source)) return ((x * 7 + y * 13) % PaletteColours(source));
  const double level = PictureLevel(layout, x, y, s);
  if (std::isnan(level)) {
    const bool colour = s < source.colourSamples;
    const bool inkOrWhite = source.photometric == Cmyk || source.photometric == White;
    return colour && !inkOrWhite ? 0.0 : 1.0;
  }
  return level;
}

void FillPalette(SampleSpec& s, std::uint32_t entries, std::uint32_t step) {
  s.red.assign(entries, 0);
  s.green.assign(entries, 0);
  s.blue.assign(entries, 0);
  for (std::uint32_t k = 0; k < PaletteColours(s) && k * step < entries; ++k) {
    const std::uint32_t c = PaletteColour(static_cast<std::uint8_t>(k * 3 + 1));
    s.red[k * step] = static_cast<std::uint16_t>(((c >> 16) & 0xFF) * 257);
    s.green[k * step] = static_cast<std::uint16_t>(((c >> 8) & 0xFF) * 257);
    s.blue[k * step] = static_cast<std::uint16_t>((c & 0xFF) * 257);
  }
}

}  // namespace

SampleSpec Picture(const LayoutCase& layout) {
  SampleSpec source = layout.source;
  source.level = [layout](std::uint32_t x, std::uint32_t y, std::uint32_t s) {
    return PictureLevel(layout, x, y, s);
  };
  if (IsPalette(source)) FillPalette(source, 1u << source.bits, PaletteStep(source));
  return source;
}

// The 8-bit twin: same photometric, colours and extras, contiguous, in strips.
SampleSpec EightBitTwin(const LayoutCase& layout) {
  SampleSpec twin;
  twin.width = layout.source.width;
  twin.height = layout.source.height;
  twin.photometric = layout.source.photometric;
  twin.colourSamples = layout.source.colourSamples;
  twin.extras = layout.source.extras;
  twin.level = [layout](std::uint32_t x, std::uint32_t y, std::uint32_t s) {
    return TwinLevel(layout, x, y, s);
  };
  if (IsPalette(twin)) {
    twin.bits = 8;
    // The twin's index k shows the colour the new layout's index k * step shows.
    const SampleSpec copy = Picture(layout);
    twin.red.assign(256, 0);
    twin.green.assign(256, 0);
    twin.blue.assign(256, 0);
    for (std::uint32_t k = 0; k < PaletteColours(copy); ++k) {
      twin.red[k] = copy.red[k * PaletteStep(copy)];
      twin.green[k] = copy.green[k * PaletteStep(copy)];
      twin.blue[k] = copy.blue[k * PaletteStep(copy)];
    }
  }
  return twin;
}

}  // namespace tavik::testing
