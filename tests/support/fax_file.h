// The fax file of the printing tests: pages of 1728 x 1100 pixels at 204 x 98
// dpi (8.47 x 11.22 inches), bilevel and G4-compressed as faxes are, each with
// a black disc 4 inches across (round in inches, so an ellipse in pixels) at
// its centre, and its page number as that many small squares at its top left.
#pragma once

#include <cstdint>
#include <string>

namespace tavik::testing {

inline constexpr std::uint32_t kFaxWidth = 1728;
inline constexpr std::uint32_t kFaxHeight = 1100;
inline constexpr float kFaxXDpi = 204.0f;
inline constexpr float kFaxYDpi = 98.0f;
inline constexpr double kFaxDiscInches = 4.0;
// The squares: a fifth of an inch each, the first half an inch from the top
// left corner, one every 0.4 inch across.
inline constexpr double kFaxSquareInches = 0.2;

// Writes `pages` such pages to `path`; false on a libtiff error.
bool WriteFaxFile(const std::string& path, std::uint32_t pages = 3);

}  // namespace tavik::testing
