#include "platform/tiff/tiff_directory.h"

#include <cmath>

#include "platform/raster/orientation.h"
#include "platform/tiff/tiff_colour.h"
#include "platform/tiff/tiff_samples.h"

namespace tavik {
namespace {

// A resolution tag in dots per inch. A missing tag is the TIFF default of 72;
// so is a value that means nothing (zero, negative, not a number). Without a
// unit the values stand as they are: they still give the pixel aspect.
float ResolutionDpi(TIFF* tif, ttag_t tag, std::uint16_t unit) {
  float value = 0.0f;
  if (TIFFGetField(tif, tag, &value) != 1 || !std::isfinite(value) || value <= 0.0f) {
    return 72.0f;
  }
  if (unit == RESUNIT_CENTIMETER) {
    const double dpi = static_cast<double>(value) * 2.54;
    return dpi > 3.0e38 ? 3.0e38f : static_cast<float>(dpi);
  }
  return value;
}

}  // namespace

TiffPageLayout ReadPageLayout(TIFF* tif) {
  TiffPageLayout layout;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &layout.storedWidth);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &layout.storedHeight);
  std::uint16_t unit = RESUNIT_INCH;
  TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
  layout.xDpi = ResolutionDpi(tif, TIFFTAG_XRESOLUTION, unit);
  layout.yDpi = ResolutionDpi(tif, TIFFTAG_YRESOLUTION, unit);
  std::uint16_t orientation = ORIENTATION_TOPLEFT;
  TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
  layout.orientation = IsValidOrientation(orientation) ? orientation : ORIENTATION_TOPLEFT;
  TiffPageColour(tif, ReadSampleLayout(tif), &layout.profileRefused);
  return layout;
}

FrameInfo UprightFrameInfo(const TiffPageLayout& layout) {
  FrameInfo info;
  if (SwapsAxes(layout.orientation)) {
    info.width = layout.storedHeight;
    info.height = layout.storedWidth;
    info.xDpi = layout.yDpi;
    info.yDpi = layout.xDpi;
  } else {
    info.width = layout.storedWidth;
    info.height = layout.storedHeight;
    info.xDpi = layout.xDpi;
    info.yDpi = layout.yDpi;
  }
  return info;
}

}  // namespace tavik
