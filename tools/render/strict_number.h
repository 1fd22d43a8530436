// Strict number parsing for command-line values: decimal digits only (a leading
// minus where signed), the whole text consumed, no overflow.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavik::render {

std::optional<std::uint32_t> ParseUint32(std::string_view text);
std::optional<std::int32_t> ParseInt32(std::string_view text);

// "WxH" with both sides non-negative 32-bit integers.
struct PixelSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};
std::optional<PixelSize> ParsePixelSize(std::string_view text);

}  // namespace tavik::render
