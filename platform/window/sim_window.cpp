/*
 * Simulates a window with no screen. The client size is the outer size less the thickness of each
 * shown bar, and a framebuffer is kept at exactly that size. Showing or hiding a bar, or resizing,
 * goes through ClientMayHaveChanged. That call resizes the canvas and sends OnSize only when the
 * client size really changed. Scroll settings are just recorded per bar, and messages reach the
 * target only through the Send methods.
 */
#include "platform/window/sim_window.h"

#include <algorithm>

namespace tavik {

SimWindow::SimWindow(std::int32_t width, std::int32_t height, std::int32_t vbarWidth,
                     std::int32_t hbarHeight)
    : outerWidth_(std::max(width, 0)),
      outerHeight_(std::max(height, 0)),
      vbarWidth_(std::max(vbarWidth, 0)),
      hbarHeight_(std::max(hbarHeight, 0)),
      canvas_(outerWidth_, outerHeight_) {}

std::int32_t SimWindow::clientWidth() const {
  // This is clamped at zero, so an outer width of 10 with a 17-pixel vertical bar gives 0, not -7.
  return std::max(outerWidth_ - (vbar_.shown ? vbarWidth_ : 0), 0);
}

std::int32_t SimWindow::clientHeight() const {
  return std::max(outerHeight_ - (hbar_.shown ? hbarHeight_ : 0), 0);
}

bool SimWindow::GetClientRect(RECT* rect) const {
  if (rect == nullptr) return false;
  *rect = RECT{0, 0, clientWidth(), clientHeight()};
  return true;
}

SimBarState* SimWindow::barState(int which) {
  if (which == SB_HORZ) return &hbar_;
  if (which == SB_VERT) return &vbar_;
  return nullptr;
}

bool SimWindow::ShowScrollBar(int bar, bool show) {
  SimBarState* state = barState(bar);
  if (state == nullptr) return false;
  // Only a real change reaches the size check, so showing a bar that is already shown sends no
  // OnSize.
  if (state->shown != show) {
    state->shown = show;
    ClientMayHaveChanged();
  }
  return true;
}

int SimWindow::SetScrollInfo(int bar, const SCROLLINFO& info, bool /*redraw*/) {
  SimBarState* state = barState(bar);
  if (state == nullptr) return 0;
  if (info.fMask & SIF_RANGE) {
    state->min = info.nMin;
    state->max = info.nMax;
  }
  if (info.fMask & SIF_PAGE) state->page = info.nPage;
  if (info.fMask & SIF_POS) state->pos = info.nPos;
  // Returns the position after the update, which is the old one when SIF_POS is not set. No field
  // is clamped to the range.
  return state->pos;
}

bool SimWindow::SetScrollRange(int bar, std::int32_t minPos, std::int32_t maxPos, bool /*redraw*/) {
  SimBarState* state = barState(bar);
  if (state == nullptr) return false;
  state->min = minPos;
  state->max = maxPos;
  return true;
}

std::int32_t SimWindow::SetScrollPos(int bar, std::int32_t pos, bool /*redraw*/) {
  SimBarState* state = barState(bar);
  if (state == nullptr) return 0;
  const std::int32_t previous = state->pos;
  state->pos = pos;
  return previous;
}

void SimWindow::Resize(std::int32_t width, std::int32_t height) {
  outerWidth_ = std::max(width, 0);
  outerHeight_ = std::max(height, 0);
  ClientMayHaveChanged();
}

void SimWindow::ClientMayHaveChanged() {
  const std::int32_t w = clientWidth();
  const std::int32_t h = clientHeight();
  // The comparison is against the canvas, so a Resize to the current size sends nothing.
  if (w == canvas_.width() && h == canvas_.height()) return;
  // The canvas is resized before OnSize, so the view already draws into a canvas of the new size.
  canvas_.Resize(w, h);
  ++sizeMessages_;
  if (target_ != nullptr) target_->OnSize(w, h);
}

void SimWindow::SendPaint() {
  if (target_ != nullptr) target_->OnPaint();
}

void SimWindow::SendHScroll(std::uint32_t code, std::int32_t pos) {
  if (target_ != nullptr) target_->OnHScroll(code, pos);
}

void SimWindow::SendVScroll(std::uint32_t code, std::int32_t pos) {
  if (target_ != nullptr) target_->OnVScroll(code, pos);
}

}  // namespace tavik
