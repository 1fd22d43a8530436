// Signed 32-bit geometry without overflow: intermediates are 64-bit, and a
// result outside the 32-bit range is clamped into it. Division truncates toward
// zero, as C++ integer division does.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tavik {

inline std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// a * b / c, the product formed first; c must not be 0.
inline std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
  return ClampToInt32(std::int64_t{a} * std::int64_t{b} / std::int64_t{c});
}

inline std::int64_t Abs64(std::int64_t value) {
  return value < 0 ? -value : value;
}

// Truncates a double toward zero into the 32-bit range (NaN gives 0).
inline std::int32_t TruncToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace tavik
