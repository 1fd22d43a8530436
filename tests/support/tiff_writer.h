// Writes small TIFF files for tests, pages of a few common kinds given as
// colours, through the project's TIFF writer, so fixtures are real files made
// where the test runs.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavik::testing {

enum class PageKind {
  Bilevel,            // 1 bit, min-is-white (0 = white), the fax convention
  Gray8,              // 8-bit min-is-black
  Rgb8,               // 8-bit RGB, contiguous
  Rgba8,              // 8-bit RGB with unassociated alpha
  BilevelMinIsBlack,  // 1 bit, min-is-black (0 = black)
  Palette8,           // 8-bit palette; the index is the green channel, see PaletteColour
  RgbaAssociated8,    // 8-bit RGB with associated (premultiplied) alpha, written as given
  Gray16,             // 16-bit min-is-black; the level is the green channel times 257
  YCbCr8,             // 8-bit colour stored as YCbCr 4:2:0; JPEG compression only
  Rgba16,             // 16-bit RGB with unassociated alpha; each channel times 257
};

// The colour map of Palette8 pages: index i is this 0xFFRRGGBB colour.
std::uint32_t PaletteColour(std::uint8_t index);

struct PageSpec {
  std::uint32_t width = 16;
  std::uint32_t height = 16;
  PageKind kind = PageKind::Rgb8;
  std::optional<float> xDpi = 72.0f;  // nullopt: no XResolution tag
  std::optional<float> yDpi = 72.0f;  // nullopt: no YResolution tag
  std::uint16_t resolutionUnit = 2;   // 1 none, 2 inch, 3 centimetre
  std::uint16_t compression = 1;      // COMPRESSION_* (1 none, 5 LZW, 4 G4, 8 Deflate, ...)
  std::optional<std::uint32_t> group3Options;  // CCITT Group 3 (GROUP3OPT_*); no tag when not given
  std::uint16_t orientation = 1;               // ORIENTATION_*; as stored, not applied
  std::uint32_t tileSize = 0;  // 0: strips; otherwise square tiles of this size (multiple of 16)
  std::uint32_t rowsPerStrip = 0;  // 0: libtiff's default strip size
  // Rgb8 with JPEG compression only: stored as YCbCr subsampled 2x2, as photo
  // TIFFs are; libtiff converts the RGB rows given to it.
  bool jpegYCbCr = false;
  // Palette8 only: colour-map entries written as 0-255 instead of 0-65535, a
  // common writer mistake readers are expected to tolerate.
  bool eightBitColourMap = false;
  // Colour of page pixel (x, y) as 0xAARRGGBB. For Bilevel any non-white is black;
  // for Gray8 the green channel is the grey level. Default: a diagonal pattern.
  std::function<std::uint32_t(std::uint32_t x, std::uint32_t y)> pixel;
};

// Writes all pages to `path`; returns false (and leaves what was written) on a libtiff error.
bool WriteTiff(const std::string& path, const std::vector<PageSpec>& pages, bool bigTiff = false);

// A fresh path in the test's temporary folder ending in `name`.
std::string TempPath(const std::string& name);

}  // namespace tavik::testing
