// What the draw benchmarks draw from: a decoded page handed straight to the scaler.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/decoded_page.h"
#include "platform/framebuffer.h"
#include "platform/scaler.h"

namespace tavik::bench {

class DrawSubject {
 public:
  explicit DrawSubject(DecodedPage page) : page_(std::move(page)) {}
  void Draw(Framebuffer& target, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    DrawPageScaled(page_, target, x, y, w, h);
  }

 private:
  DecodedPage page_;
};

}  // namespace tavik::bench
