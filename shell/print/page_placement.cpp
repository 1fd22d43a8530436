#include "shell/print/page_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavik {
namespace {

// What a page without a meaningful resolution is taken to have: TIFF's default.
constexpr double kDefaultDpi = 72.0;

double Dpi(double dpi) {
  return std::isfinite(dpi) && dpi > 0.0 ? dpi : kDefaultDpi;
}

// The scale at which a page of `width` x `height` inches fits the printable area.
double ScaleFor(double width, double height, const PaperArea& paper, PrintScaling scaling) {
  double scale = std::min(paper.areaWidth / width, paper.areaHeight / height);
  if (scaling == PrintScaling::ShrinkToFit) scale = std::min(scale, 1.0);
  return scale > 0.0 && std::isfinite(scale) ? scale : 1.0;
}

std::int32_t Pixel(double inches, double dpi) {
  const double pixels = std::round(inches * dpi);
  constexpr double kMax = std::numeric_limits<std::int32_t>::max() / 2;
  return static_cast<std::int32_t>(std::clamp(pixels, -kMax, kMax));
}

}  // namespace

PagePlacement PlacePage(const PrintedPage& page, const PaperArea& paper, PrintScaling scaling) {
  const int own = page.turns & 3;
  // The physical size as the user turned the page.
  double width = std::max<std::uint32_t>(page.width, 1) / Dpi(page.xDpi);
  double height = std::max<std::uint32_t>(page.height, 1) / Dpi(page.yDpi);
  if ((own & 1) != 0) std::swap(width, height);

  PagePlacement placement;
  placement.turns = own;
  placement.scale = ScaleFor(width, height, paper, scaling);
  // Across the paper only when that prints it larger: a page that fits either
  // way stays as the user turned it.
  const double across = ScaleFor(height, width, paper, scaling);
  if (across > placement.scale * (1.0 + 1e-9)) {
    placement.turns = (own + 3) & 3;
    placement.scale = across;
    std::swap(width, height);
  }
  placement.width = width * placement.scale;
  placement.height = height * placement.scale;
  placement.left = paper.areaLeft + (paper.areaWidth - placement.width) / 2.0;
  placement.top = paper.areaTop + (paper.areaHeight - placement.height) / 2.0;
  return placement;
}

DeviceRect ToDevicePixels(const PagePlacement& placement, double dpi) {
  // The size is rounded on its own, not through the far edges: a page at true
  // size whose resolution is the printer's keeps its pixel count, one page
  // pixel to one printer pixel.
  DeviceRect rect;
  rect.left = Pixel(placement.left, dpi);
  rect.top = Pixel(placement.top, dpi);
  rect.width = std::max(1, Pixel(placement.width, dpi));
  rect.height = std::max(1, Pixel(placement.height, dpi));
  return rect;
}

}  // namespace tavik
