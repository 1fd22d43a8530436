// The wheel and the mouse on the page, turned into what the bars and the toolbar
// send: line steps and thumb tracking on the view window's bars, Zoom In and
// Zoom Out. Nothing of the page's geometry is worked out here; the viewer
// clamps every request as it clamps a bar's.
//
// - The wheel: line steps on the vertical bar, the system's number per notch
//   (three unless set otherwise); a touchpad's pixels add up to line steps of
//   the viewer's own length. Shift, or a sideways wheel: the horizontal bar.
//   Ctrl: Zoom In or Zoom Out per notch.
// - Dragging with the left or middle button: thumb tracking on each shown bar,
//   so the page follows the pointer; the release ends as a thumb's does.
// A bar that is not shown is not moved, as a hidden bar cannot be.
#pragma once

#include <QPointF>
#include <array>
#include <cstdint>
#include <functional>

#include "core/view_command.h"
#include "platform/qt_window/wheel_steps.h"

class QMouseEvent;
class QWheelEvent;

namespace tavik {

class QtViewWindow;

class PageInput {
 public:
  struct Target {
    // A scroll request on bar SB_HORZ or SB_VERT, as the bar itself sends it.
    std::function<void(int bar, std::uint32_t code, std::int32_t pos)> scroll;
    // A view command, as its toolbar button or key runs it (Zoom In, Zoom Out).
    std::function<void(ViewCommand command)> command;
  };

  PageInput(QtViewWindow& window, Target target);

  void Wheel(const QWheelEvent& event);
  void Press(const QMouseEvent& event);
  void Move(const QMouseEvent& event);
  void Release(const QMouseEvent& event);
  bool panning() const { return panButton_ != Qt::NoButton; }

 private:
  // What is kept for one bar.
  struct Axis {
    WheelSteps lines{1};        // wheel angle, in line steps
    WheelSteps pixels{1};       // touchpad device pixels, in line steps
    bool tracked = false;       // shown when the drag began
    std::int32_t startPos = 0;  // the thumb when the drag began
    std::int32_t trackPos = 0;  // the last position tracked
  };
  Axis& AxisOf(int bar);
  void LineSteps(int bar, int steps);

  QtViewWindow& window_;
  Target target_;
  std::array<Axis, 2> axes_;  // horizontal, vertical
  int linesPerNotch_ = 0;     // the setting the angle counters were made for
  WheelSteps zoomNotches_;
  Qt::MouseButton panButton_ = Qt::NoButton;  // the button dragging the page
  QPointF panStart_;                          // global window pixels, where it was pressed
};

}  // namespace tavik
