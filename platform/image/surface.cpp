/*
 * Draws into a window's canvas, each call doing nothing for a null window. The pending flag
 * gathers across every draw on one surface, and Flush presents only when none of the pages drawn
 * was still being decoded, so the window never shows a frame missing that page.
 */
#include "platform/image/surface.h"

#include <algorithm>

#include "platform/image/turned_draw.h"
#include "platform/raster/negative.h"

namespace tavik {

Surface::Surface(Window* window) : window_(window) {
  if (window_ != nullptr) window_->NoteSurfaceOpened();
}

void Surface::FillClip(Argb color) {
  if (window_ == nullptr) return;
  Framebuffer& canvas = window_->Canvas();
  // Fills stride times height pixels, so any padding past each row's width is filled too.
  std::fill_n(canvas.data(), canvas.stride() * static_cast<std::size_t>(canvas.height()), color);
  window_->NoteSurfaceCleared();
}

void Surface::DrawImageRect(Image* image, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height) {
  if (window_ == nullptr || image == nullptr || width <= 0 || height <= 0) return;
  (void)image->DrawScaled(window_->Canvas(), x, y, width, height);
  // Once any draw is pending, it stays so for the surface's life; a later finished draw does not
  // clear it.
  pending_ = pending_ || image->ActivePagePending();
}

void Surface::DrawImageRectTurned(Image* image, std::int32_t x, std::int32_t y, std::int32_t width,
                                  std::int32_t height, int turns) {
  if (window_ == nullptr || image == nullptr || width <= 0 || height <= 0) return;
  (void)DrawScaledTurned(*image, window_->Canvas(), x, y, width, height, turns);
  pending_ = pending_ || image->ActivePagePending();
}

void Surface::InvertRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  if (window_ != nullptr) tavik::InvertRect(window_->Canvas(), x, y, width, height);
}

void Surface::Flush() {
  // When pending, nothing is presented and the window keeps its previous picture.
  if (window_ != nullptr && !pending_) window_->Present();
}

}  // namespace tavik
