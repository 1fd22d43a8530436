// Paints one page of an image on a printer's page, band by band at the
// printer's resolution: each band is drawn from the codec into a buffer of a
// few megabytes and handed to the painter at once, so no whole page is ever
// held at 32 bits a pixel, however large the page or the resolution.
#pragma once

#include <QImage>
#include <QPainter>
#include <functional>

#include "platform/image/image.h"
#include "platform/raster/framebuffer.h"
#include "shell/print/page_placement.h"

namespace tavik {

// The most pixels one band holds (4 MB at 32 bits a pixel).
inline constexpr std::int64_t kBandPixels = std::int64_t{1} << 20;

// Paints the active frame of `image` where `placement` puts it, on `painter`,
// whose units are device pixels at `dpi` from the sheet's top-left corner.
// `keepGoing` is told the part of the page done (0..1) after each band; false
// stops the page there. Returns false when stopped.
bool PaintPage(QPainter& painter, Image& image, const PagePlacement& placement, double dpi,
               const std::function<bool(double done)>& keepGoing);

// The band as the painter is given it: one bit a pixel when every pixel is
// black or white (a printer's PDF keeps such a band as a bitmap), else the
// 32-bit pixels themselves, shared with `band` (which must outlive it).
QImage BandImage(const Framebuffer& band);

}  // namespace tavik
