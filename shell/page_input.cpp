#include "shell/page_input.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/mv_image.h"
#include "platform/qt_window/qt_view_window.h"
#include "platform/qt_window/view_scroll_bar.h"
#include "platform/window/win_types.h"

namespace tavik {
namespace {

constexpr int kNotch = 120;  // the angle delta of one wheel notch
// More line steps than any page needs from one wheel report: a runaway delta
// costs no more than this.
constexpr int kMaxStepsPerReport = 1000;

std::int32_t ClampToInt32(double value) {
  return static_cast<std::int32_t>(
      std::clamp(value, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                 static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

}  // namespace

PageInput::PageInput(QtViewWindow& window, Target target)
    : window_(window), target_(std::move(target)), zoomNotches_(kNotch) {
  for (Axis& axis : axes_) axis.pixels = WheelSteps(mvImage::kLineStep);
}

PageInput::Axis& PageInput::AxisOf(int bar) {
  return axes_[bar == SB_HORZ ? 0 : 1];
}

void PageInput::Wheel(const QWheelEvent& event) {
  QPoint angle = event.angleDelta();
  QPoint pixels = event.pixelDelta();
  if (event.modifiers() & Qt::ControlModifier) {
    const int notches = zoomNotches_.Add(angle.y() != 0 ? angle.y() : angle.x());
    const ViewCommand command = notches > 0 ? ViewCommand::ZoomIn : ViewCommand::ZoomOut;
    for (int i = 0; i < std::min(std::abs(notches), kMaxStepsPerReport); ++i)
      target_.command(command);
    return;
  }
  // Shift turns the wheel sideways; a sideways wheel or swipe is sideways anyway.
  bool sideways = std::abs(angle.x()) > std::abs(angle.y());
  if (event.modifiers() & Qt::ShiftModifier) {
    sideways = true;
    if (angle.x() == 0) angle = QPoint(angle.y(), 0);
    if (pixels.x() == 0) pixels = QPoint(pixels.y(), 0);
  }
  const int bar = sideways ? SB_HORZ : SB_VERT;
  int steps = 0;
  if (!pixels.isNull()) {
    // A touchpad: its pixels, in device pixels, make line steps of the viewer's length.
    const int delta = sideways ? pixels.x() : pixels.y();
    steps = AxisOf(bar).pixels.Add(ClampToInt32(std::round(delta * window_.devicePixelRatio())));
  } else {
    const int linesPerNotch = QApplication::wheelScrollLines();
    if (linesPerNotch <= 0) return;
    if (linesPerNotch != linesPerNotch_) {
      linesPerNotch_ = linesPerNotch;
      for (Axis& axis : axes_) axis.lines = WheelSteps(kNotch / std::min(linesPerNotch, kNotch));
    }
    steps = AxisOf(bar).lines.Add(sideways ? angle.x() : angle.y());
  }
  LineSteps(bar, steps);
}

// Turning the wheel away from the user (a positive delta) moves toward the start.
void PageInput::LineSteps(int bar, int steps) {
  if (steps == 0 || !window_.barShown(bar)) return;
  const std::uint32_t code = steps > 0 ? SB_LINEUP : SB_LINEDOWN;
  for (int i = 0; i < std::min(std::abs(steps), kMaxStepsPerReport); ++i)
    target_.scroll(bar, code, 0);
  target_.scroll(bar, SB_ENDSCROLL, 0);
}

void PageInput::Press(const QMouseEvent& event) {
  const Qt::MouseButton button = event.button();
  if (panning() || (button != Qt::LeftButton && button != Qt::MiddleButton)) return;
  bool any = false;
  for (const int bar : {SB_HORZ, SB_VERT}) {
    Axis& axis = AxisOf(bar);
    axis.tracked = window_.barShown(bar);
    axis.startPos = window_.scrollBar(bar)->viewerPos();
    axis.trackPos = axis.startPos;
    any = any || axis.tracked;
  }
  if (!any) return;  // the whole page is in view: nothing to drag
  panButton_ = button;
  panStart_ = event.globalPosition();
  window_.clientArea()->setCursor(Qt::ClosedHandCursor);
}

void PageInput::Move(const QMouseEvent& event) {
  if (!panning()) return;
  // The page follows the pointer: the thumb moves against it, in device pixels.
  const QPointF moved = (event.globalPosition() - panStart_) * window_.devicePixelRatio();
  for (const int bar : {SB_HORZ, SB_VERT}) {
    Axis& axis = AxisOf(bar);
    if (!axis.tracked) continue;
    const double along = bar == SB_HORZ ? moved.x() : moved.y();
    const std::int32_t pos = ClampToInt32(axis.startPos - std::round(along));
    if (pos == axis.trackPos) continue;
    axis.trackPos = pos;
    target_.scroll(bar, SB_THUMBTRACK, pos);
  }
}

void PageInput::Release(const QMouseEvent& event) {
  if (!panning() || event.button() != panButton_) return;
  Move(event);
  panButton_ = Qt::NoButton;
  window_.clientArea()->unsetCursor();
  for (const int bar : {SB_HORZ, SB_VERT}) {
    const Axis& axis = AxisOf(bar);
    if (!axis.tracked) continue;
    target_.scroll(bar, SB_THUMBPOSITION, axis.trackPos);
    target_.scroll(bar, SB_ENDSCROLL, 0);
  }
}

}  // namespace tavik
