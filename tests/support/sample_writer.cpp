#include "tests/support/sample_writer.h"

#include <tiffio.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

namespace tavik::testing {
namespace {

struct TiffCloser {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};

// Rounds a double to the nearest half-precision float's bits (normal range and
// zero; the tests' values stay within it), NaN and infinities kept.
std::uint64_t ToHalf(double value) {
  if (std::isnan(value)) return 0x7E00;
  const std::uint64_t sign = std::signbit(value) ? 0x8000 : 0;
  const double magnitude = std::fabs(value);
  if (std::isinf(magnitude) || magnitude >= 65520.0) return sign | 0x7C00;
  if (magnitude < std::ldexp(1.0, -14)) {  // subnormal: fraction of 2^-14
    return sign | static_cast<std::uint64_t>(std::lround(magnitude / std::ldexp(1.0, -24)));
  }
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);  // 0.5 <= fraction < 1
  auto mantissa = static_cast<std::uint64_t>(std::lround((fraction * 2.0 - 1.0) * 1024.0));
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
    value = clamped >= 1.0 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(clamped * max);
  } else {
    value = static_cast<std::uint64_t>(std::llround(clamped * max));
  }
  // Signed samples: level 0 is the most negative value (two's complement).
  if (source.format == SAMPLEFORMAT_INT) value ^= std::uint64_t{1} << (source.bits - 1);
  return source.bits == 64 ? value : value & ((std::uint64_t{1} << source.bits) - 1);
}

// Writes sample number `index` of a row: whole bytes in the machine's order,
// other widths packed most significant bit first.
void PutSample(std::vector<std::uint8_t>& row, std::uint64_t index, std::uint16_t bits,
               std::uint64_t value) {
  if (bits % 8 == 0) {
    const std::size_t bytes = bits / 8;
    std::uint8_t* at = row.data() + index * bytes;
    for (std::size_t i = 0; i < bytes; ++i) {
      const std::size_t shift = std::endian::native == std::endian::little ? i : bytes - 1 - i;
      at[i] = static_cast<std::uint8_t>(value >> (8 * shift));
    }
    return;
  }
  for (unsigned b = 0; b < bits; ++b) {
    const std::uint64_t bit = index * bits + b;
    if ((value >> (bits - 1 - b)) & 1)
      row[bit / 8] |= static_cast<std::uint8_t>(0x80u >> (bit % 8));
  }
}

std::uint16_t SamplesPerPixel(const SampleSpec& source) {
  return static_cast<std::uint16_t>(source.colourSamples + source.extras.size());
}

// One stored row of `count` pixels from page column x0: every sample, or only
// sample `plane` when the planes are separate. Pixels past the page are level 0.
void PackRow(const SampleSpec& source, std::uint32_t y, std::uint32_t x0, std::uint32_t count,
             int plane, std::vector<std::uint8_t>& row) {
  std::fill(row.begin(), row.end(), 0);
  const std::uint16_t samples = SamplesPerPixel(source);
  std::uint64_t index = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t x = x0 + i;
    for (std::uint16_t s = 0; s < samples; ++s) {
      if (plane >= 0 && s != plane) continue;
      const bool inside = x < source.width && y < source.height;
      PutSample(row, index++, source.bits,
                StoredBits(source, inside ? source.level(x, y, s) : 0.0));
    }
  }
}

}  // namespace

bool WriteSampleTiff(const std::string& path, const SampleSpec& source) {
  std::unique_ptr<TIFF, TiffCloser> owner(TIFFOpen(path.c_str(), "w"));
  TIFF* tif = owner.get();
  if (tif == nullptr) return false;
  const std::uint16_t samples = SamplesPerPixel(source);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, source.width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, source.height);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, source.bits);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, source.format);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, source.photometric);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG,
               source.separate ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, source.compression);
  if (source.predictor != 1) TIFFSetField(tif, TIFFTAG_PREDICTOR, source.predictor);
  if (!source.extras.empty()) {
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, static_cast<std::uint16_t>(source.extras.size()),
                 source.extras.data());
  }
  if (source.photometric == PHOTOMETRIC_PALETTE) {
    TIFFSetField(tif, TIFFTAG_COLORMAP, source.red.data(), source.green.data(), source.blue.data());
  }
  if (source.writeRange) {
    TIFFSetField(tif, TIFFTAG_SMINSAMPLEVALUE, source.low);
    TIFFSetField(tif, TIFFTAG_SMAXSAMPLEVALUE, source.high);
  }
  const int planes = source.separate ? samples : 1;
  if (source.tileSize > 0) {
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, source.tileSize);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, source.tileSize);
    const auto rowBytes = static_cast<std::size_t>(TIFFTileRowSize64(tif));
    std::vector<std::uint8_t> tile(static_cast<std::size_t>(TIFFTileSize64(tif)));
    std::vector<std::uint8_t> row(rowBytes);
    for (int plane = 0; plane < planes; ++plane) {
      for (std::uint32_t ty = 0; ty < source.height; ty += source.tileSize) {
        for (std::uint32_t tx = 0; tx < source.width; tx += source.tileSize) {
          for (std::uint32_t r = 0; r < source.tileSize; ++r) {
            PackRow(source, ty + r, tx, source.tileSize, source.separate ? plane : -1, row);
            std::memcpy(tile.data() + r * rowBytes, row.data(), rowBytes);
          }
          if (TIFFWriteTile(tif, tile.data(), tx, ty, 0, static_cast<std::uint16_t>(plane)) < 0) {
            return false;
          }
        }
      }
    }
  } else {
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 4u);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize64(tif)));
    for (int plane = 0; plane < planes; ++plane) {
      for (std::uint32_t y = 0; y < source.height; ++y) {
        PackRow(source, y, 0, source.width, source.separate ? plane : -1, row);
        if (TIFFWriteScanline(tif, row.data(), y, static_cast<std::uint16_t>(plane)) < 0) {
          return false;
        }
      }
    }
  }
  return TIFFWriteDirectory(tif) != 0;
}

}  // namespace tavik::testing
