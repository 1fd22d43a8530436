/*
 * Parses command-line numbers strictly. Each parser first checks that the text starts with a
 * decimal digit (after an optional minus for the signed one), then lets std::from_chars read it,
 * which must consume every character without overflow. ParsePixelSize splits the text at its first
 * 'x' and parses each side this way.
 */
#include "tools/render/strict_number.h"

#include <charconv>
#include <limits>

namespace tavik::render {
namespace {

bool StartsWithDigit(std::string_view text) {
  return !text.empty() && text.front() >= '0' && text.front() <= '9';
}

template <class Int>
std::optional<Int> ParseWhole(std::string_view text) {
  Int value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::uint32_t> ParseUint32(std::string_view text) {
  // Rejects empty text; from_chars itself takes no sign for an unsigned type.
  if (!StartsWithDigit(text)) return std::nullopt;
  return ParseWhole<std::uint32_t>(text);
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
  // "-" leaves empty digits and "--5" leaves "-5", so both fail the digit check.
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  if (!StartsWithDigit(digits)) return std::nullopt;
  // The minus stays in the text, since from_chars reads it for a signed type.
  return ParseWhole<std::int32_t>(text);
}

std::optional<PixelSize> ParsePixelSize(std::string_view text) {
  // For "10x20x30", the height text "20x30" is not consumed whole, so it fails.
  const std::size_t cross = text.find('x');
  if (cross == std::string_view::npos) return std::nullopt;
  const auto width = ParseUint32(text.substr(0, cross));
  const auto height = ParseUint32(text.substr(cross + 1));
  // "4294967295x1" parses as uint32 but is above this cap, so it is rejected.
  constexpr auto kMax = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
  if (!width || !height || *width > kMax || *height > kMax) return std::nullopt;
  return PixelSize{static_cast<std::int32_t>(*width), static_cast<std::int32_t>(*height)};
}

}  // namespace tavik::render
