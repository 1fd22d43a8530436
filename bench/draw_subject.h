// What the draw benchmarks draw from: a decoded page held in its pyramid, as the
// codec holds the active page, so that shrinking reads the reduced copies.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/raster/decoded_page.h"
#include "platform/raster/framebuffer.h"
#include "platform/raster/page_pyramid.h"
#include "platform/raster/scaler.h"

namespace tavik::bench {

class DrawSubject {
 public:
  explicit DrawSubject(DecodedPage page) : pyramid_(std::move(page)) {}
  void Draw(Framebuffer& target, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    DrawPageScaled(pyramid_, target, x, y, w, h);
  }

  double firstFitMs = -1;  // the first fit's wall time, once measured

 private:
  PagePyramid pyramid_;
};

}  // namespace tavik::bench
