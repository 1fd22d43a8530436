// A drawing surface over a window's client area, opened for one draw and then
// flushed and dropped. Pixel units, origin at the client area's top-left corner;
// everything outside the client area is clipped.
#pragma once

#include <cstdint>

#include "platform/image/image.h"
#include "platform/raster/framebuffer.h"
#include "platform/window/window.h"

namespace tavik {

class Surface {
 public:
  // A null window gives a surface on which every call does nothing.
  explicit Surface(Window* window);
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // Paints the whole clip (the client area) with `color`.
  void FillClip(Argb color);
  // Draws the active frame of `image` scaled into (x, y, width, height); a null
  // image, or a rectangle with no area, draws nothing.
  void DrawImageRect(Image* image, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height);
  // The same, with the frame turned `turns` quarter turns clockwise: the
  // rectangle is the turned frame's, so an odd turn exchanges the sides the
  // frame is scaled to. Only the part inside the client area is drawn, from what
  // the frame has decoded, through one buffer of at most the client area's size.
  void DrawImageRectTurned(Image* image, std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height, int turns);
  // Inverts the colours of what the client area shows inside (x, y, width,
  // height): the negative of a page just drawn there.
  void InvertRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  // Hands what was drawn to the window to show, without waiting; not when a
  // page drawn here is still being decoded (Image::ActivePagePending): the
  // window keeps showing what it showed until that page is drawn.
  void Flush();

 private:
  Window* window_;
  bool pending_ = false;  // a page drawn here was not drawn: still being decoded
};

}  // namespace tavik
