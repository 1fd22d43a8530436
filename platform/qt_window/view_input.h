// What the view window hears from the user besides its bars' scroll requests:
// keys while it has the focus, and the wheel, the mouse buttons and the pointer
// over its client area. The window hands these on as they come; what they do is
// its owner's business.
#pragma once

class QKeyEvent;
class QMouseEvent;
class QPoint;
class QWheelEvent;

namespace tavik {

class ViewInput {
 public:
  virtual ~ViewInput() = default;
  // True when the key was used; a key left unused goes on to the windows around.
  virtual bool OnKeyDown(const QKeyEvent& event) = 0;
  virtual void OnMouseWheel(const QWheelEvent& event) = 0;
  virtual void OnMouseDown(const QMouseEvent& event) = 0;
  virtual void OnMouseMove(const QMouseEvent& event) = 0;
  virtual void OnMouseUp(const QMouseEvent& event) = 0;
  // The user asked for a context menu (right button, the menu key) at `globalPos`.
  virtual void OnContextMenu(const QPoint& globalPos) = 0;
};

}  // namespace tavik
