// Decodes one JPEG-compressed TIFF tile with libjpeg, at full size or reduced by
// 2, 4 or 8 in libjpeg's own inverse transform, which costs a fraction of a full
// decode. Colours come out as libtiff gives them for the same tile.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/raster/decoded_page.h"

namespace tavik {

enum class JpegTileColour {
  Grey,        // one component, as stored (Gray8)
  Rgb,         // three components stored as RGB, taken as they are (Rgb32)
  YCbCrToRgb,  // three components stored as YCbCr, converted to RGB by libjpeg (Rgb32)
};

struct JpegTileRequest {
  std::span<const std::uint8_t> tables;  // the page's JPEGTables stream; may be empty
  std::span<const std::uint8_t> data;    // the tile's raw bytes as stored
  JpegTileColour colour = JpegTileColour::Rgb;
  unsigned scaleDenominator = 1;  // 1, 2, 4 or 8
  std::uint32_t tileWidth = 0;    // tile pixels: the stream may not be larger
  std::uint32_t tileHeight = 0;   // tile pixels
};

// The tile's pixels, ceil(width / scale) x ceil(height / scale) of the stream,
// as Gray8 or Rgb32; nullopt with *error (libjpeg's message) when the stream is
// broken, larger than the tile or of another colour layout. When libjpeg warned
// that data was lost (see JpegWarningLosesData) the pixels are what it made of
// the stream, *dataLost is set and *error holds the warning.
std::optional<DecodedPage> DecodeJpegTile(const JpegTileRequest& request, std::string* error,
                                          bool* dataLost);

}  // namespace tavik
