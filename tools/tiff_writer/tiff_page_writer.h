// Writes TIFF files page by page with libtiff, each page given by its
// description: size, how its samples are stored, compression, strips or
// tiles, resolution, and a function that gives every pixel's samples. The
// tests, the bundled sample's maker and the benchmark corpus all write their
// files through it.
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavik::tiff_writer {

// How a page stores its pixels.
struct Samples {
  std::uint16_t photometric = PHOTOMETRIC_RGB;
  std::uint16_t bits = 8;               // per sample: 1 to 64
  std::uint16_t colours = 3;            // colour samples per pixel
  std::vector<std::uint16_t> extras;    // EXTRASAMPLE_* of each sample after the colours
  std::optional<std::uint16_t> format;  // SAMPLEFORMAT_*; no tag when not given
  bool separate = false;                // one plane per sample
  // Palette pages: the colour map, 2^bits entries of red, green and blue each.
  std::vector<std::uint16_t> red, green, blue;
  // Floats: the range written as SMinSampleValue and SMaxSampleValue.
  struct Range {
    double low = 0.0;
    double high = 1.0;
  };
  std::optional<Range> range;
  // YCbCr pages are JPEG-compressed from the RGB samples the pixel function
  // gives; the subsampling tag (both ways) when given, else libtiff's 2 x 2.
  std::optional<std::uint16_t> ycbcrSubsampling;
};

struct Compression {
  std::uint16_t scheme = COMPRESSION_NONE;
  std::uint16_t predictor = PREDICTOR_NONE;    // no tag when none
  std::optional<int> jpegQuality;              // JPEG: libtiff's 75 when not given
  std::optional<std::uint32_t> group3Options;  // CCITT Group 3: no tag when not given
};

// Each value is written as its tag when given.
struct Resolution {
  std::optional<float> x;
  std::optional<float> y;
  std::optional<std::uint16_t> unit;  // RESUNIT_*
};

// "Page `index` (from 0) of `total`": written with the subfile type of a page.
struct PageNumber {
  std::uint16_t index = 0;
  std::uint16_t total = 1;
};

// Sets the samples of pixel (x, y) as stored: the bits of each sample, colours
// then extras (for floats, the bits of the float). Called row after row in
// the order the page is stored, tile by tile for tiled pages, for every pixel
// stored: also those of edge tiles past the page's width or height.
using PixelFn = std::function<void(std::uint32_t x, std::uint32_t y, std::span<std::uint64_t>)>;

struct Page {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  Samples samples;
  Compression compression;
  std::uint32_t tileSize = 0;      // 0: strips; else square tiles (a multiple of 16)
  std::uint32_t rowsPerStrip = 0;  // strips: 0 for libtiff's default strip size
  Resolution resolution;
  std::optional<std::uint16_t> orientation;  // ORIENTATION_*, as stored
  std::optional<PageNumber> number;
  std::string software;                  // no tag when empty
  std::vector<std::uint8_t> iccProfile;  // embedded ICC profile; no tag when empty
  PixelFn pixel;
};

// One TIFF file being written; closed (and complete) when destroyed.
class TiffFileWriter {
 public:
  explicit TiffFileWriter(const std::string& path, bool bigTiff = false);

  // False when the file could not be created.
  bool IsOpen() const { return tif_ != nullptr; }
  // Writes `page` as the file's next directory; false on a libtiff error.
  bool Append(const Page& page);

 private:
  struct Closer {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
  };
  std::unique_ptr<TIFF, Closer> tif_;
};

}  // namespace tavik::tiff_writer
