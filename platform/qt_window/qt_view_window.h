// The view window of the desktop application: a client area and the window's own
// two scroll bars, laid out here so that showing or hiding a bar changes the client
// rectangle at once and the view hears of it before ShowScrollBar returns.
//
// The client area is measured in device pixels, as a program that knows the
// screen's scale measures it: GetClientRect and the canvas count the screen's
// own pixels, and the canvas is shown one pixel on each, at any pixel ratio
// (1.25 and 1.5 included). The bars and everything else follow Qt's scaling.
//
// The client area shows the framebuffer the viewer draws into. The view is asked
// to paint only when that content is invalid (nothing drawn yet, a change of
// client size); the viewer's own drawing (Present) only repaints from the
// framebuffer, also when it happened before the window was first shown.
// Keys (the window takes the focus), the wheel and the mouse over the client
// area go to an input target; the bars keep their own and send scroll requests.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

#include "platform/raster/framebuffer.h"
#include "platform/window/window.h"

namespace tavik {

class ViewInput;
class ViewScrollBar;

class QtViewWindow final : public QWidget, public Window {
 public:
  explicit QtViewWindow(QWidget* parent = nullptr);
  ~QtViewWindow() override;

  void SetMessageTarget(WindowMessages* target) override { target_ = target; }
  // Who hears of keys, the wheel and the mouse on the page; null for nobody.
  void SetInputTarget(ViewInput* input) { input_ = input; }
  bool GetClientRect(RECT* rect) const override;
  bool ShowScrollBar(int bar, bool show) override;
  int SetScrollInfo(int bar, const SCROLLINFO& info, bool redraw) override;
  bool SetScrollRange(int bar, std::int32_t minPos, std::int32_t maxPos, bool redraw) override;
  std::int32_t SetScrollPos(int bar, std::int32_t pos, bool redraw) override;
  Framebuffer& Canvas() override { return canvas_; }
  void Present() override;

  // Marks the client area's content invalid: the view is asked to paint it again.
  void Invalidate();
  // Takes over the window's current geometry now, even while the window is hidden
  // (when Qt holds its resize event back until it is shown).
  void SyncToGeometry() { LayOut(); }
  // Calls `handler` once, right after the next paint that puts the view's drawing
  // on screen: the client area painted the canvas after the view was asked to
  // draw it for the current size, on a top-level window the display has exposed.
  // Paints before the window is exposed, or without a view, do not count.
  void CallAfterNextShownPaint(std::function<void()> handler) {
    afterShownPaint_ = std::move(handler);
  }

  // The widgets, for tests and for the frame's layout.
  ViewScrollBar* scrollBar(int bar) const;
  QWidget* clientArea() const;
  bool barShown(int bar) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  class ClientArea;
  friend class ClientArea;

  // `logical` in device pixels, as Qt scales a widget's size to the screen.
  QSize DeviceSize(QSize logical) const;
  // Places the client area and the bars for the current size and bar states; when
  // the client size changed, resizes the canvas and sends the size message.
  void LayOut();
  // The client area is about to paint: asks the view to draw first if the
  // framebuffer's content is not valid.
  void BeforeClientPaint();
  // The client area has painted: runs the shown-paint handler when this paint
  // showed the view's drawing.
  void AfterClientPaint();

  WindowMessages* target_ = nullptr;
  ViewInput* input_ = nullptr;
  ClientArea* client_;   // owned by this widget
  ViewScrollBar* hbar_;  // owned by this widget
  ViewScrollBar* vbar_;  // owned by this widget
  bool hbarShown_ = false;
  bool vbarShown_ = false;
  Framebuffer canvas_;                     // device pixels; always the client rectangle's size
  qreal canvasRatio_ = 1.0;                // device pixels per window pixel of the canvas
  bool contentValid_ = false;              // the canvas holds what the view last drew for this size
  bool painting_ = false;                  // the view is drawing in reply to a paint message
  std::function<void()> afterShownPaint_;  // see CallAfterNextShownPaint; empty when none
};

}  // namespace tavik
