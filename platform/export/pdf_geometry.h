// Where a page's stored pixels go on its PDF page: the page's physical size
// from its resolutions, and the map from stored pixels (x right, y down, as
// the rows are stored) to the page's points that applies the page's
// orientation.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tavik {

struct PdfGeometry {
  double width = 0.0;   // points: the upright page
  double height = 0.0;  // points
  // [a b c d e f]: stored pixel (x, y) lands at (a x + c y + e, b x + d y + f).
  std::array<double, 6> matrix{};
};

// A stored page of `width` x `height` pixels at `xDpi` along its rows and `yDpi`
// down its columns, shown by TIFF `orientation` (1..8).
PdfGeometry GeometryOf(std::uint32_t width, std::uint32_t height, double xDpi, double yDpi,
                       std::uint16_t orientation);

// A number as PDF content syntax writes it: plain decimals, no exponent.
std::string PdfNumber(double value);

}  // namespace tavik
