// The view window as the viewer core sees it: a client area it measures and draws
// into, and the window's own two scroll bars it drives. The simulated window
// (tests, tools) and the Qt view window (the desktop application) implement it.
#pragma once

#include <cstdint>

#include "platform/raster/framebuffer.h"
#include "platform/window/win_types.h"

namespace tavik {

// What a window tells the view that owns it. The window calls these on its own
// thread; OnSize in particular arrives before ShowScrollBar returns whenever
// showing or hiding a bar changed the client area.
class WindowMessages {
 public:
  virtual ~WindowMessages() = default;
  // The client area changed size (new width and height in client pixels).
  virtual void OnSize(std::int32_t clientWidth, std::int32_t clientHeight) = 0;
  // The window's content is invalid and must be painted again.
  virtual void OnPaint() = 0;
  // A user action on a scroll bar: request code (SB_*) and thumb position (full 32 bits).
  virtual void OnHScroll(std::uint32_t code, std::int32_t pos) = 0;
  virtual void OnVScroll(std::uint32_t code, std::int32_t pos) = 0;
};

class Window {
 public:
  virtual ~Window() = default;

  // The view that receives size, paint and scroll messages; null for none.
  virtual void SetMessageTarget(WindowMessages* target) = 0;

  // Writes the client rectangle: left and top are 0, right and bottom are the
  // client width and height without the scroll bars currently shown.
  virtual bool GetClientRect(RECT* rect) const = 0;

  // Shows or hides one bar (SB_HORZ or SB_VERT) at once. When the client area
  // changes, the window sends OnSize to its message target before returning.
  virtual bool ShowScrollBar(int bar, bool show) = 0;
  // Sets range, page and position of a bar from the record's fMask.
  virtual int SetScrollInfo(int bar, const SCROLLINFO& info, bool redraw) = 0;
  virtual bool SetScrollRange(int bar, std::int32_t minPos, std::int32_t maxPos, bool redraw) = 0;
  // Returns the previous position.
  virtual std::int32_t SetScrollPos(int bar, std::int32_t pos, bool redraw) = 0;

  // The client area's pixels; its size always equals the client rectangle's.
  virtual Framebuffer& Canvas() = 0;
  // A drawing surface was opened on this window, and a surface painted its whole
  // clip white. The simulated window counts them; others may ignore them.
  virtual void NoteSurfaceOpened() {}
  virtual void NoteSurfaceCleared() {}
  // Asks the window to show what was drawn into the canvas (no waiting).
  virtual void Present() = 0;
};

}  // namespace tavik
