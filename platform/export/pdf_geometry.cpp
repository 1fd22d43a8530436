#include "platform/export/pdf_geometry.h"

#include <cmath>
#include <cstdio>

namespace tavik {

PdfGeometry GeometryOf(std::uint32_t width, std::uint32_t height, double xDpi, double yDpi,
                       std::uint16_t orientation) {
  // Stored pixels to stored inches, then by the orientation to upright inches
  // (x right, y down), then to points with y up.
  const double sx = 1.0 / xDpi;
  const double sy = 1.0 / yDpi;
  const double w = width * sx;  // inches along the stored rows
  const double h = height * sy;
  // Upright inches: X = ax x + cx y + ex, Y = by x + dy y + fy (stored pixels).
  double ax = 0, cx = 0, ex = 0, bx = 0, dx = 0, fx = 0;
  bool transposed = false;
  switch (orientation) {
    case 2:
      ax = -sx, ex = w, dx = sy;
      break;
    case 3:
      ax = -sx, ex = w, dx = -sy, fx = h;
      break;
    case 4:
      ax = sx, dx = -sy, fx = h;
      break;
    case 5:
      cx = sy, bx = sx, transposed = true;
      break;
    case 6:
      cx = -sy, ex = h, bx = sx, transposed = true;
      break;
    case 7:
      cx = -sy, ex = h, bx = -sx, fx = w, transposed = true;
      break;
    case 8:
      cx = sy, bx = -sx, fx = w, transposed = true;
      break;
    default:
      ax = sx, dx = sy;
      break;
  }
  PdfGeometry geometry;
  const double uprightHeight = transposed ? w : h;
  geometry.width = 72.0 * (transposed ? h : w);
  geometry.height = 72.0 * uprightHeight;
  // Points: (72 X, 72 (H - Y)).
  geometry.matrix = {72.0 * ax,  -72.0 * bx, 72.0 * cx,
                     -72.0 * dx, 72.0 * ex,  72.0 * (uprightHeight - fx)};
  return geometry;
}

std::string PdfNumber(double value) {
  if (!std::isfinite(value)) value = 0.0;
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", value);
  std::string out(text);
  // Trailing zeros say nothing.
  out.erase(out.find_last_not_of('0') + 1);
  if (out.back() == '.') out.pop_back();
  if (out == "-0") out = "0";
  return out;
}

}  // namespace tavik
