#include "platform/image/turned_draw.h"

#include <algorithm>

#include "platform/raster/quarter_turn.h"

namespace tavik {

Status DrawScaledTurned(Image& image, Framebuffer& target, std::int32_t x, std::int32_t y,
                        std::int32_t width, std::int32_t height, int turns) {
  if ((turns & 3) == 0) return image.DrawScaled(target, x, y, width, height);
  if (width <= 0 || height <= 0) return Status::Ok;
  // The turned rectangle's part inside the target, in the rectangle's pixels.
  const std::int64_t u0 = std::max<std::int64_t>(0, -std::int64_t{x});
  const std::int64_t v0 = std::max<std::int64_t>(0, -std::int64_t{y});
  const std::int64_t u1 = std::min<std::int64_t>(width, std::int64_t{target.width()} - x);
  const std::int64_t v1 = std::min<std::int64_t>(height, std::int64_t{target.height()} - y);
  if (u0 >= u1 || v0 >= v1) return Status::Ok;
  const QuarterTurn turn{turns & 3, (turns & 1) != 0 ? height : width,
                         (turns & 1) != 0 ? width : height};
  // The upright rectangle those pixels come from: the span of two opposite corners.
  const auto a = turn.UprightOf(static_cast<std::int32_t>(u0), static_cast<std::int32_t>(v0));
  const auto b =
      turn.UprightOf(static_cast<std::int32_t>(u1 - 1), static_cast<std::int32_t>(v1 - 1));
  const std::int32_t left = std::min(a.x, b.x);
  const std::int32_t top = std::min(a.y, b.y);
  Framebuffer upright(std::max(a.x, b.x) - left + 1, std::max(a.y, b.y) - top + 1);
  // The frame blends over what the target holds, so that goes in first, turned
  // back; the frame is drawn upright; the result goes out turned.
  auto each = [&](auto&& copy) {
    for (auto v = static_cast<std::int32_t>(v0); v < v1; ++v) {
      Argb* shown = target.row(y + v) + x;
      for (auto u = static_cast<std::int32_t>(u0); u < u1; ++u) {
        const auto p = turn.UprightOf(u, v);
        copy(shown[u], upright.row(p.y - top)[p.x - left]);
      }
    }
  };
  each([](const Argb& shown, Argb& up) { up = shown; });
  const Status status = image.DrawScaled(upright, -left, -top, turn.width, turn.height);
  each([](Argb& shown, const Argb& up) { shown = up; });
  return status;
}

}  // namespace tavik
