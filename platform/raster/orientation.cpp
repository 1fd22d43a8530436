#include "platform/raster/orientation.h"

#include <cstring>

namespace tavik {
namespace {

// How an upright pixel (x, y) finds its stored pixel: first take (x, y), or
// (y, x) when the page is stored transposed; then mirror the stored column
// and/or the stored row.
struct StoredLookup {
  bool transposed;
  bool mirrorColumn;
  bool mirrorRow;
};

StoredLookup LookupFor(std::uint16_t orientation) {
  switch (orientation) {
    case 2:
      return {false, true, false};  // top-right: mirrored left to right
    case 3:
      return {false, true, true};  // bottom-right: turned half round
    case 4:
      return {false, false, true};  // bottom-left: upside down
    case 5:
      return {true, false, false};  // left-top: rows are columns
    case 6:
      return {true, false, true};  // right-top: turned a quarter counter-clockwise
    case 7:
      return {true, true, true};  // right-bottom
    case 8:
      return {true, true, false};  // left-bottom: turned a quarter clockwise
    default:
      return {false, false, false};
  }
}

std::size_t StrideFor(PixelFormat format, std::uint32_t width) {
  switch (format) {
    case PixelFormat::Bilevel:
      return (static_cast<std::size_t>(width) + 7) / 8;
    case PixelFormat::Gray8:
      return width;
    case PixelFormat::Rgb32:
    case PixelFormat::Argb32:
      return static_cast<std::size_t>(width) * 4;
  }
  return 0;
}

}  // namespace

bool IsValidOrientation(std::uint16_t orientation) {
  return orientation >= 1 && orientation <= 8;
}

bool SwapsAxes(std::uint16_t orientation) {
  return orientation >= 5 && orientation <= 8;
}

DecodedPage MakeUpright(DecodedPage stored, std::uint16_t orientation) {
  if (!IsValidOrientation(orientation) || orientation == 1) return stored;
  const StoredLookup lookup = LookupFor(orientation);
  DecodedPage upright;
  upright.format = stored.format;
  upright.width = lookup.transposed ? stored.height : stored.width;
  upright.height = lookup.transposed ? stored.width : stored.height;
  upright.stride = StrideFor(upright.format, upright.width);
  upright.bytes.assign(upright.stride * upright.height, 0);

  for (std::uint32_t y = 0; y < upright.height; ++y) {
    std::uint8_t* out = upright.row(y);
    for (std::uint32_t x = 0; x < upright.width; ++x) {
      std::uint32_t sx = lookup.transposed ? y : x;
      std::uint32_t sy = lookup.transposed ? x : y;
      if (lookup.mirrorColumn) sx = stored.width - 1 - sx;
      if (lookup.mirrorRow) sy = stored.height - 1 - sy;
      const std::uint8_t* in = stored.row(sy);
      switch (stored.format) {
        case PixelFormat::Bilevel:
          if ((in[sx >> 3] >> (7 - (sx & 7))) & 1) {
            out[x >> 3] = static_cast<std::uint8_t>(out[x >> 3] | (0x80u >> (x & 7)));
          }
          break;
        case PixelFormat::Gray8:
          out[x] = in[sx];
          break;
        case PixelFormat::Rgb32:
        case PixelFormat::Argb32:
          std::memcpy(out + static_cast<std::size_t>(x) * 4, in + static_cast<std::size_t>(sx) * 4,
                      4);
          break;
      }
    }
  }
  return upright;
}

}  // namespace tavik
