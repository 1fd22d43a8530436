// One page's colour step: the pixels decoded from samples an ICC profile
// describes, turned into the output's colours (sRGB, or the display's own
// profile) with the profile's rendering intent, through Little CMS.
//
// Made once per profile and output (see colour_output.h) and shared by every
// decode of pages with that profile, on any thread: converting changes
// nothing in the step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/raster/decoded_page.h"

namespace tavik {

// What a profile's samples are: the colour space it must describe.
enum class ColourSamples { Grey, Rgb, Cmyk };

class ColourTransform {
 public:
  // The step from `profile`, describing samples of kind `samples`, to `output`
  // (an RGB profile, or empty for sRGB). Null when Little CMS refuses the
  // profile, or it describes other samples.
  static std::unique_ptr<ColourTransform> Make(std::span<const std::uint8_t> profile,
                                               ColourSamples samples,
                                               std::span<const std::uint8_t> output);
  ~ColourTransform();
  ColourTransform(const ColourTransform&) = delete;
  ColourTransform& operator=(const ColourTransform&) = delete;

  ColourSamples samples() const { return samples_; }
  // Converting changes no 8-bit pixel: the profile is the output's own.
  bool Identity() const { return identity_; }

  // Converts `count` decoded pixels of `format` in place: 8-bit grey, or
  // 0xAARRGGBB words (Rgb32, or Argb32 with premultiplied alpha). Bilevel
  // pixels are left as they are.
  void ConvertPixels(PixelFormat format, std::uint8_t* pixels, std::size_t count) const;
  // Converts `count` pixels of 8-bit red, green, blue samples into opaque
  // 0xFFRRGGBB words at `out` in one pass, where the step has a fast form for
  // them; false, writing nothing, where it has not.
  bool ConvertRgbSamples(const std::uint8_t* rgb, std::uint8_t* out, std::size_t count) const;
  // Every row of `page`.
  void ConvertPage(DecodedPage& page) const;
  // Converts `count` CMYK pixels (four 8-bit ink levels each, 0 no ink) into
  // opaque 0xFFRRGGBB words at `out`.
  void ConvertInks(const std::uint8_t* inks, std::uint8_t* out, std::size_t count) const;
  // Converts `count` pixels of 16-bit samples (RGB, or CMYK inks) into opaque
  // 0xFFRRGGBB words at `out`: deep samples keep their precision up to the
  // output's 8 bits, where colours far from the output's gamut need it.
  void ConvertWide(const std::uint16_t* samples, std::uint8_t* out, std::size_t count) const;

 private:
  struct Shaper;  // the fast form of a matrix-and-curves RGB conversion
  ColourTransform() = default;
  void ConvertRgb(PixelFormat format, std::uint8_t* pixels, std::size_t count) const;

  ColourSamples samples_ = ColourSamples::Rgb;
  bool identity_ = false;
  std::vector<std::uint8_t> grey_;  // Grey: the 256 output levels
  std::unique_ptr<Shaper> shaper_;  // Rgb, when both ends are matrix and curves
  void* opaque_ = nullptr;          // Little CMS transforms: 0xFFRRGGBB words in place,
  void* premultiplied_ = nullptr;   // premultiplied 0xAARRGGBB words in place,
  void* inks_ = nullptr;            // CMYK to 0xAARRGGBB words,
  void* wide_ = nullptr;            // 16-bit RGB or CMYK to 0xAARRGGBB words
};

}  // namespace tavik
