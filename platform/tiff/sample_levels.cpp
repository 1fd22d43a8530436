#include "platform/tiff/sample_levels.h"

#include <tiffio.h>

#include <bit>
#include <cmath>
#include <cstring>

namespace tavik {
namespace {

// Whole-byte samples libtiff puts in the machine's byte order.
bool MachineOrderWidth(std::uint16_t bits) {
  return bits == 8 || bits == 16 || bits == 24 || bits == 32 || bits == 64;
}

bool IsFloat(const SampleType& type) {
  return type.format == SAMPLEFORMAT_IEEEFP;
}

// The unsigned bits of sample `index` of a row.
template <std::uint16_t Bits>
std::uint64_t WholeBytes(const std::uint8_t* row, std::uint64_t index) {
  const std::uint8_t* at = row + index * (Bits / 8);
  if constexpr (Bits == 8) {
    return *at;
  } else if constexpr (Bits == 16) {
    std::uint16_t v;
    std::memcpy(&v, at, 2);
    return v;
  } else if constexpr (Bits == 24) {
    if constexpr (std::endian::native == std::endian::little) {
      return std::uint64_t{at[0]} | std::uint64_t{at[1]} << 8 | std::uint64_t{at[2]} << 16;
    } else {
      return std::uint64_t{at[2]} | std::uint64_t{at[1]} << 8 | std::uint64_t{at[0]} << 16;
    }
  } else if constexpr (Bits == 32) {
    std::uint32_t v;
    std::memcpy(&v, at, 4);
    return v;
  } else {
    std::uint64_t v;
    std::memcpy(&v, at, 8);
    return v;
  }
}

// A sample of 1 to 32 bits packed most significant bit first, reading only the
// bytes that hold it.
std::uint64_t PackedBits(const std::uint8_t* row, std::uint64_t index, std::uint16_t bits) {
  const std::uint64_t bit = index * bits;
  const std::uint8_t* at = row + bit / 8;
  const unsigned skip = static_cast<unsigned>(bit % 8);
  const unsigned bytes = (skip + bits + 7) / 8;
  std::uint64_t word = 0;
  for (unsigned i = 0; i < bytes; ++i) word = (word << 8) | at[i];
  const unsigned unused = bytes * 8 - skip - bits;
  return (word >> unused) & ((std::uint64_t{1} << bits) - 1);
}

// Calls f(i, raw) for each sample of the run, raw holding its stored bits.
template <typename F>
void ForEachRaw(std::uint16_t bits, const std::uint8_t* row, SampleRun run, std::uint32_t count,
                F&& f) {
  std::uint64_t index = run.first;
  switch (bits) {
#define TAVIK_WHOLE(N)                                             \
  case N:                                                          \
    for (std::uint32_t i = 0; i < count; ++i, index += run.step) { \
      f(i, WholeBytes<N>(row, index));                             \
    }                                                              \
    return;
    TAVIK_WHOLE(8)
    TAVIK_WHOLE(16)
    TAVIK_WHOLE(24)
    TAVIK_WHOLE(32)
    TAVIK_WHOLE(64)
#undef TAVIK_WHOLE
    default:
      for (std::uint32_t i = 0; i < count; ++i, index += run.step) {
        f(i, PackedBits(row, index, bits));
      }
  }
}

// IEEE half precision: 1 sign, 5 exponent (bias 15), 10 fraction bits.
double HalfToDouble(std::uint64_t raw) {
  const bool negative = (raw >> 15) & 1;
  const int exponent = static_cast<int>((raw >> 10) & 0x1F);
  const double fraction = static_cast<double>(raw & 0x3FF) / 1024.0;
  double value;
  if (exponent == 0) {
    value = std::ldexp(fraction, -14);
  } else if (exponent == 31) {
    value = fraction == 0.0 ? INFINITY : NAN;
  } else {
    value = std::ldexp(1.0 + fraction, exponent - 15);
  }
  return negative ? -value : value;
}

// The 24-bit float of TIFF's floating-point predictor and DNG: 1 sign,
// 7 exponent (bias 63), 16 fraction bits.
double Float24ToDouble(std::uint64_t raw) {
  const bool negative = (raw >> 23) & 1;
  const int exponent = static_cast<int>((raw >> 16) & 0x7F);
  const double fraction = static_cast<double>(raw & 0xFFFF) / 65536.0;
  double value;
  if (exponent == 0) {
    value = std::ldexp(fraction, -62);
  } else if (exponent == 127) {
    value = fraction == 0.0 ? INFINITY : NAN;
  } else {
    value = std::ldexp(1.0 + fraction, exponent - 63);
  }
  return negative ? -value : value;
}

double FloatValue(std::uint16_t bits, std::uint64_t raw) {
  switch (bits) {
    case 16:
      return HalfToDouble(raw);
    case 24:
      return Float24ToDouble(raw);
    case 32: {
      const auto word = static_cast<std::uint32_t>(raw);
      float f;
      std::memcpy(&f, &word, 4);
      return f;
    }
    default: {
      double d;
      std::memcpy(&d, &raw, 8);
      return d;
    }
  }
}

}  // namespace

bool LevelsSupported(const SampleType& type) {
  if (IsFloat(type)) {
    return type.bits == 16 || type.bits == 24 || type.bits == 32 || type.bits == 64;
  }
  const bool integer = type.format == SAMPLEFORMAT_UINT || type.format == SAMPLEFORMAT_INT ||
                       type.format == SAMPLEFORMAT_VOID;
  return integer && ((type.bits >= 1 && type.bits <= 32) || type.bits == 64) &&
         (type.bits % 8 != 0 || MachineOrderWidth(type.bits));
}

void ReadLevels(const SampleType& type, const std::uint8_t* row, SampleRun run, std::uint32_t count,
                std::uint8_t nanLevel, std::uint8_t* levels) {
  if (IsFloat(type)) {
    const bool sane = std::isfinite(type.low) && std::isfinite(type.high) && type.high > type.low;
    const double low = sane ? type.low : 0.0;
    const double range = sane ? type.high - type.low : 1.0;
    ForEachRaw(type.bits, row, run, count, [&](std::uint32_t i, std::uint64_t raw) {
      const double value = FloatValue(type.bits, raw);
      if (std::isnan(value)) {
        levels[i] = nanLevel;
        return;
      }
      // Multiplied before the division, so a value half-way between two levels
      // (127.5) is not nudged below it by the rounding of 255 / range.
      const double level = std::round((value - low) * 255.0 / range);
      levels[i] = static_cast<std::uint8_t>(level <= 0.0 ? 0.0 : level >= 255.0 ? 255.0 : level);
    });
    return;
  }
  // Signed samples read as offset binary: flipping the sign bit maps the most
  // negative value to 0 and the largest to the top.
  const std::uint16_t bits = type.bits;
  const std::uint64_t flip = type.format == SAMPLEFORMAT_INT ? std::uint64_t{1} << (bits - 1) : 0;
  // 64-bit samples keep their top 32 bits, far more than 8 levels need.
  const unsigned drop = bits > 32 ? bits - 32u : 0u;
  const std::uint64_t top = (std::uint64_t{1} << (bits - drop)) - 1;
  if (bits == 8 && flip == 0) {
    ForEachRaw(8, row, run, count, [&](std::uint32_t i, std::uint64_t raw) {
      levels[i] = static_cast<std::uint8_t>(raw);
    });
    return;
  }
  ForEachRaw(bits, row, run, count, [&](std::uint32_t i, std::uint64_t raw) {
    const std::uint64_t value = (raw ^ flip) >> drop;
    // round(value * 255 / top), exact in 64 bits for values of up to 32 bits.
    levels[i] = static_cast<std::uint8_t>((value * 510 + top) / (2 * top));
  });
}

void ReadIndices(std::uint16_t bits, const std::uint8_t* row, SampleRun run, std::uint32_t count,
                 std::uint16_t* indices) {
  ForEachRaw(bits, row, run, count, [&](std::uint32_t i, std::uint64_t raw) {
    indices[i] = static_cast<std::uint16_t>(raw);
  });
}

}  // namespace tavik
