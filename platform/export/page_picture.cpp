/*
 * Sizes a page picture from the frame's pixels and dots per inch: optionally stretching the
 * lower-resolution axis, capping the pixel count and swapping the axes for an odd number of
 * quarter turns. DrawRows then fills one band at a time; an upright page is drawn straight into
 * the band, a turned one into scratch_ over the upright region the band covers, then copied pixel
 * by pixel through QuarterTurn. RowsPerBand sizes those bands so the drawing buffer stays near a
 * byte budget.
 */
#include "platform/export/page_picture.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "platform/raster/quarter_turn.h"

namespace tavik {
namespace {

std::int32_t ToSide(double pixels) {
  // Rounded and held between 1 and the largest int32, so a reduced picture never has a side of 0.
  return static_cast<std::int32_t>(std::clamp(std::llround(pixels), 1LL, 0x7FFFFFFFLL));
}

}  // namespace

PagePicture::PagePicture(Image& image, const FrameInfo& page, const PictureOptions& options)
    : image_(image), turns_(options.turns & 3) {
  double width = std::max<std::uint32_t>(page.width, 1);
  double height = std::max<std::uint32_t>(page.height, 1);
  // A missing or non-positive resolution counts as 72 dpi.
  double xDpi = page.xDpi > 0.0f ? page.xDpi : 72.0;
  double yDpi = page.yDpi > 0.0f ? page.yDpi : 72.0;
  if (options.sameResolution && xDpi != yDpi) {
    if (xDpi > yDpi) {
      // Example: 200 by 100 dpi with 1000 rows becomes 2000 rows at 200 dpi both ways, so each dot
      // is square.
      height *= xDpi / yDpi;
      yDpi = xDpi;
    } else {
      width *= yDpi / xDpi;
      xDpi = yDpi;
    }
  }
  const double area = width * height;
  if (area > static_cast<double>(options.maxPixels)) {
    // Scaling both sides by the square root keeps proportions: 80000 by 80000 with maxPixels 2^32
    // scales by 0.8192, to 65536 by 65536.
    const double scale = std::sqrt(static_cast<double>(options.maxPixels) / area);
    width = std::floor(width * scale);
    height = std::floor(height * scale);
    xDpi *= scale;
    yDpi *= scale;
    reduced_ = true;
  }
  uprightWidth_ = ToSide(width);
  uprightHeight_ = ToSide(height);
  width_ = uprightWidth_;
  height_ = uprightHeight_;
  xDpi_ = static_cast<float>(xDpi);
  yDpi_ = static_cast<float>(yDpi);
  // An odd turn lays the page on its side, so width and height, and the two resolutions, trade
  // places.
  if ((turns_ & 1) != 0) {
    std::swap(width_, height_);
    std::swap(xDpi_, yDpi_);
  }
}

std::int32_t PagePicture::RowsPerBand(std::size_t bytes) const {
  // A band of turned rows draws from upright columns as long as the page is high.
  const std::size_t span = static_cast<std::size_t>((turns_ & 1) != 0 ? uprightHeight_ : width_);
  const std::size_t rows = bytes / (span * sizeof(Argb));
  // Held between 1 and 4096 rows, so a tiny budget still draws one row per band.
  return static_cast<std::int32_t>(std::clamp<std::size_t>(rows, 1, 4096));
}

Status PagePicture::DrawRows(std::int32_t top, Framebuffer& band) {
  const std::int32_t rows = band.height();
  if (turns_ == 0) {
    // The band is whitened first so anything the codec leaves undrawn shows white; -top shifts the
    // picture up so its row top lands on band row 0.
    std::fill_n(band.data(), band.stride() * static_cast<std::size_t>(rows), kOpaqueWhite);
    return image_.DrawScaled(band, 0, -top, uprightWidth_, uprightHeight_);
  }
  // The upright region the band's rows come from: rows for a half turn,
  // columns for a quarter or three.
  const QuarterTurn turn{turns_, uprightWidth_, uprightHeight_};
  // The band's first and last corners map to opposite corners of one upright rectangle, so their
  // minimum and maximum bound the region to draw.
  const QuarterTurn::Pixel a = turn.UprightOf(0, top);
  const QuarterTurn::Pixel b = turn.UprightOf(width_ - 1, top + rows - 1);
  const std::int32_t left = std::min(a.x, b.x);
  const std::int32_t upper = std::min(a.y, b.y);
  const std::int32_t regionWidth = std::max(a.x, b.x) - left + 1;
  const std::int32_t regionHeight = std::max(a.y, b.y) - upper + 1;
  scratch_.Resize(0, 0);
  scratch_.Resize(regionWidth, regionHeight);
  // The copy below runs whatever drawn says, so a partly failed page still gives what the codec
  // did draw.
  const Status drawn = image_.DrawScaled(scratch_, -left, -upper, uprightWidth_, uprightHeight_);
  for (std::int32_t v = 0; v < rows; ++v) {
    Argb* out = band.row(v);
    for (std::int32_t u = 0; u < width_; ++u) {
      const QuarterTurn::Pixel p = turn.UprightOf(u, top + v);
      out[u] = scratch_.pixel(p.x - left, p.y - upper);
    }
  }
  return drawn;
}

void RowToRgb(const Argb* row, std::int32_t width, std::uint8_t* out) {
  // Bits 16 to 23, 8 to 15 and 0 to 7 become red, green and blue, alpha dropped; out needs 3 *
  // width bytes.
  for (const Argb p : std::span(row, static_cast<std::size_t>(width))) {
    *out++ = static_cast<std::uint8_t>(p >> 16);
    *out++ = static_cast<std::uint8_t>(p >> 8);
    *out++ = static_cast<std::uint8_t>(p);
  }
}

}  // namespace tavik
