// The tags that decide how a TIFF page's samples are read, and the conversion of
// one stored row of plain samples into the compact page forms. Shared by the
// whole-page decoder and the tile-by-tile reader of huge pages, so both give the
// same pixels.
#pragma once

#include <tiffio.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/raster/decoded_page.h"

namespace tavik {

struct SampleLayout {
  std::uint32_t width = 0;   // page pixels, as stored
  std::uint32_t height = 0;  // page pixels, as stored
  std::uint16_t bitsPerSample = 1;
  std::uint16_t samplesPerPixel = 1;
  std::uint16_t photometric = PHOTOMETRIC_MINISWHITE;
  std::uint16_t planar = PLANARCONFIG_CONTIG;
  std::uint16_t sampleFormat = SAMPLEFORMAT_UINT;
  std::uint16_t extraCount = 0;
  std::uint16_t firstExtra = EXTRASAMPLE_UNSPECIFIED;
  std::uint16_t orientation = ORIENTATION_TOPLEFT;
  std::uint16_t compression = COMPRESSION_NONE;
  bool tiled = false;
  std::uint32_t blockWidth = 0;  // tile width, or the page width for strips (page pixels)
  std::uint32_t blockHeight =
      0;  // tile length, or rows per strip, at most the height (page pixels)
};

// The layout of libtiff's current directory.
SampleLayout ReadSampleLayout(TIFF* tif);

// Layouts whose strips or tiles are converted row by row without libtiff's RGBA
// interface. JpegYCbCr: JPEG-compressed YCbCr that libjpeg turns into RGB samples
// while decoding (the RGBA interface reads it the same way), so its rows hold RGB
// once the handle's JPEG colour mode is RGB. Gray16: 16-bit grey, of which the
// RGBA interface keeps the high byte.
enum class DirectKind {
  None,
  Bilevel,
  Gray8,
  Gray16,
  Rgb8,
  JpegYCbCr,
  Rgba8Associated,
  Rgba8Unassociated,
  Palette8
};

bool IsGrey(const SampleLayout& s);
DirectKind ChooseDirect(const SampleLayout& s);
PixelFormat FormatFor(DirectKind kind);

// Bytes of `pixels` plain samples of the layout in one stored row.
std::uint64_t PlainRowBytes(const SampleLayout& s, std::uint32_t pixels);

// White in the file's own terms, so what a failing decoder leaves unwritten shows white.
std::uint8_t StoredWhiteByte(const SampleLayout& s);

// The colour map of a page of `bits`-bit indices (at most 16) as its 2^bits
// opaque 0xFFRRGGBB words, each channel's top byte as libtiff's RGBA interface
// reads it; empty when the page has none.
std::vector<std::uint32_t> ColourMapWords(TIFF* tif, std::uint16_t bits);

// The colour map of an 8-bit palette page, as ColourMapWords; *ok is false
// when the page has none.
std::array<std::uint32_t, 256> PaletteWords(TIFF* tif, bool* ok);

// Converts `columns` stored pixels at `in` into row `out` of a page of
// FormatFor(kind), starting at page column x0 (a multiple of 8 for Bilevel).
void ConvertRow(DirectKind kind, const SampleLayout& s,
                const std::array<std::uint32_t, 256>& palette, const std::uint8_t* in,
                std::uint8_t* out, std::uint32_t x0, std::uint32_t columns);

}  // namespace tavik
