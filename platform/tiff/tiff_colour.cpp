/*
 * Builds a TIFF page's colour step from the ICC profile in libtiff's current directory. SamplesOf
 * maps the photometric interpretation to grey, RGB or CMYK samples of at least two bits, and the
 * profile and those samples go to ColourStepFor.
 */
#include "platform/tiff/tiff_colour.h"

#include <cstdint>
#include <optional>
#include <span>

#include "platform/raster/colour_output.h"

namespace tavik {
namespace {

std::optional<ColourSamples> SamplesOf(TIFF* tif, const SampleLayout& s) {
  if (s.bitsPerSample < 2) return std::nullopt;
  switch (s.photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
      return ColourSamples::Grey;
    case PHOTOMETRIC_RGB:
    case PHOTOMETRIC_YCBCR:
    case PHOTOMETRIC_PALETTE:
      return ColourSamples::Rgb;
    case PHOTOMETRIC_SEPARATED: {
      // The ink set counts as CMYK when the tag is absent; any other ink set, or fewer than four
      // samples, gets no step.
      std::uint16_t inks = INKSET_CMYK;
      TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inks);
      if (inks != INKSET_CMYK || s.samplesPerPixel < 4) return std::nullopt;
      return ColourSamples::Cmyk;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

std::shared_ptr<const ColourTransform> TiffPageColour(TIFF* tif, const SampleLayout& s,
                                                      bool* refused) {
  // Cleared first, so a null return for a missing profile or unusable samples never reads as
  // refused.
  if (refused != nullptr) *refused = false;
  std::uint32_t size = 0;
  void* data = nullptr;
  if (!TIFFGetField(tif, TIFFTAG_ICCPROFILE, &size, &data) || data == nullptr || size == 0) {
    return nullptr;
  }
  const auto samples = SamplesOf(tif, s);
  if (!samples) return nullptr;
  return ColourStepFor(std::span(static_cast<const std::uint8_t*>(data), size), *samples, refused);
}

}  // namespace tavik
