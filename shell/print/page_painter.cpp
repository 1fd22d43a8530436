/*
 * Draws a page in horizontal bands. Each band is filled white, the scaled and turned page is drawn
 * into it shifted up by the band's top, and then it is painted at its place on the sheet. A band
 * made only of pure black and opaque white goes out as a 1-bit image.
 */
#include "shell/print/page_painter.h"

#include <algorithm>
#include <cstring>

#include "platform/image/turned_draw.h"

namespace tavik {
namespace {

constexpr Argb kBlack = 0xFF000000u;

bool BlackAndWhite(const Framebuffer& band) {
  const Argb* pixel = band.data();
  // The check covers stride times height pixels, row padding included; PaintPage fills that whole
  // span white first.
  const Argb* end = pixel + band.stride() * static_cast<std::size_t>(band.height());
  return std::all_of(pixel, end, [](Argb p) { return p == kBlack || p == kOpaqueWhite; });
}

}  // namespace

QImage BandImage(const Framebuffer& band) {
  if (!BlackAndWhite(band)) {
    return QImage(reinterpret_cast<const uchar*>(band.data()), band.width(), band.height(),
                  static_cast<qsizetype>(band.stride() * sizeof(Argb)), QImage::Format_RGB32);
  }
  QImage bits(band.width(), band.height(), QImage::Format_Mono);
  // Index 0 is black and index 1 is white, so a set bit means white; each row is cleared to zero,
  // which is all black, before the white pixels are set.
  bits.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});  // 0 black, 1 white
  for (std::int32_t y = 0; y < band.height(); ++y) {
    uchar* out = bits.scanLine(y);
    std::memset(out, 0, static_cast<std::size_t>(bits.bytesPerLine()));
    const Argb* in = band.row(y);
    for (std::int32_t x = 0; x < band.width(); ++x) {
      // Bits run from the most significant end: x = 10 sets 0x80 >> 2 = 0x20 in byte 1.
      if (in[x] == kOpaqueWhite) out[x >> 3] = static_cast<uchar>(out[x >> 3] | (0x80 >> (x & 7)));
    }
  }
  return bits;
}

bool PaintPage(QPainter& painter, Image& image, const PagePlacement& placement, double dpi,
               const std::function<bool(double done)>& keepGoing) {
  const DeviceRect rect = ToDevicePixels(placement, dpi);
  // A width of 2480 gives 1048576 / 2480 = 422 rows a band; a width above kBandPixels would give
  // 0, which is clamped up to 1 row.
  const std::int32_t rows =
      static_cast<std::int32_t>(std::clamp<std::int64_t>(kBandPixels / rect.width, 1, rect.height));
  Framebuffer band;
  for (std::int32_t top = 0; top < rect.height; top += rows) {
    const std::int32_t height = std::min(rows, rect.height - top);
    band.Resize(rect.width, height);
    std::fill_n(band.data(), band.stride() * static_cast<std::size_t>(height), kOpaqueWhite);
    // The band is the rows [top, top + height) of the page as printed.
    (void)DrawScaledTurned(image, band, 0, -top, rect.width, rect.height, placement.turns);
    painter.drawImage(QPoint(rect.left, rect.top + top), BandImage(band));
    // With a height of 1000 and 422 rows a band, keepGoing is told 0.422, then 0.844, then 1.0.
    if (keepGoing && !keepGoing(static_cast<double>(top + height) / rect.height)) return false;
  }
  return true;
}

}  // namespace tavik
