// Where a page lands on the paper: at its physical size from its pixels and
// resolution, centred in the printable area, shrunk to that area only when it
// is larger (or made to fill it when asked), and turned a quarter when the
// paper's other orientation fits it better. Plain arithmetic in inches; the
// printing code turns it into device pixels.
#pragma once

#include <cstdint>

namespace tavik {

// A sheet of paper as it lies for printing, in inches from its top-left corner.
struct PaperArea {
  double width = 0.0;     // the whole sheet
  double height = 0.0;    // the whole sheet
  double areaLeft = 0.0;  // the printable area inside it
  double areaTop = 0.0;
  double areaWidth = 0.0;
  double areaHeight = 0.0;
};

enum class PrintScaling {
  ShrinkToFit,  // true size; pages larger than the printable area shrink to it
  FitToPage,    // every page as large as the printable area allows
};

// A page as the printer is to see it.
struct PrintedPage {
  std::uint32_t width = 0;   // page pixels, as shown upright
  std::uint32_t height = 0;  // page pixels, as shown upright
  double xDpi = 0.0;         // dots per inch across; not positive counts as 72
  double yDpi = 0.0;         // dots per inch down; not positive counts as 72
  int turns = 0;             // the user's quarter turns clockwise
};

struct PagePlacement {
  // Quarter turns clockwise (0..3) the page is drawn with: its own, and three
  // more (a quarter counter-clockwise) when the page lies better across the paper.
  int turns = 0;
  // The turned page on the paper, in inches from the sheet's top-left corner.
  double left = 0.0;
  double top = 0.0;
  double width = 0.0;
  double height = 0.0;
  // Printed size over physical size: 1 at true size, below 1 when shrunk.
  double scale = 1.0;
};

PagePlacement PlacePage(const PrintedPage& page, const PaperArea& paper, PrintScaling scaling);

// A placement in whole device pixels at `dpi`: its corner and its size each
// rounded to the nearest pixel, at least one pixel each way.
struct DeviceRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 1;
  std::int32_t height = 1;
};
DeviceRect ToDevicePixels(const PagePlacement& placement, double dpi);

}  // namespace tavik
