// A page of an open image as a picture drawn band by band through the
// viewer's codec: upright, optionally with its lower resolution brought up to
// the higher one (no pixel lost, both axes at one dots per inch) and turned by
// quarter turns, never held whole unless the caller wants it whole.
#pragma once

#include <cstdint>

#include "platform/image/image.h"
#include "platform/raster/framebuffer.h"

namespace tavik {

struct PictureOptions {
  // Bring both axes to the higher of the two resolutions.
  bool sameResolution = false;
  int turns = 0;  // quarter turns clockwise
  // At most this many pixels: a larger picture is reduced, keeping its proportions.
  std::uint64_t maxPixels = std::uint64_t{1} << 32;
};

class PagePicture {
 public:
  // The active frame of `image`, which must stay open and on that frame.
  PagePicture(Image& image, const FrameInfo& page, const PictureOptions& options);

  std::int32_t width() const { return width_; }  // the turned picture's pixels
  std::int32_t height() const { return height_; }
  float xDpi() const { return xDpi_; }  // of the turned picture
  float yDpi() const { return yDpi_; }
  // The picture was reduced to keep within maxPixels.
  bool reduced() const { return reduced_; }

  // Draws rows `top` to `top + band.height()` of the picture into `band`,
  // which is the picture's width, over white. Status::Ok, or the codec's
  // failure (what could be drawn is drawn).
  Status DrawRows(std::int32_t top, Framebuffer& band);

  // Rows per band that keep a band's drawing buffer near `bytes`.
  std::int32_t RowsPerBand(std::size_t bytes) const;

 private:
  Image& image_;
  std::int32_t uprightWidth_ = 0;  // the picture before turning
  std::int32_t uprightHeight_ = 0;
  int turns_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  float xDpi_ = 72.0f;
  float yDpi_ = 72.0f;
  bool reduced_ = false;
  Framebuffer scratch_;  // the upright region of a band, for turned pictures
};

// The red, green and blue bytes of `width` pixels of `row`, into `out`.
void RowToRgb(const Argb* row, std::int32_t width, std::uint8_t* out);

}  // namespace tavik
