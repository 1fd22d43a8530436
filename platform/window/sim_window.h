// A headless window for tests and tools: an outer size, two scroll bars of set
// thickness that take their room from the client area at once, a recorded bar
// state, and a framebuffer for the client area. It sends the view a size message
// whenever the client size changes and never paints on its own.
#pragma once

#include <cstdint>

#include "platform/window/window.h"

namespace tavik {

// A bar's state as last set through the window.
struct SimBarState {
  bool shown = false;
  std::int32_t min = 0;
  std::int32_t max = 0;
  std::uint32_t page = 0;
  std::int32_t pos = 0;
};

class SimWindow final : public Window {
 public:
  // `width` x `height`: the client area with neither bar shown. `vbarWidth` is the
  // vertical bar's width, `hbarHeight` the horizontal bar's height.
  SimWindow(std::int32_t width, std::int32_t height, std::int32_t vbarWidth = 17,
            std::int32_t hbarHeight = 17);

  void SetMessageTarget(WindowMessages* target) override { target_ = target; }
  bool GetClientRect(RECT* rect) const override;
  bool ShowScrollBar(int bar, bool show) override;
  int SetScrollInfo(int bar, const SCROLLINFO& info, bool redraw) override;
  bool SetScrollRange(int bar, std::int32_t minPos, std::int32_t maxPos, bool redraw) override;
  std::int32_t SetScrollPos(int bar, std::int32_t pos, bool redraw) override;
  Framebuffer& Canvas() override { return canvas_; }
  void NoteSurfaceOpened() override { ++draws_; }
  void NoteSurfaceCleared() override { ++clears_; }
  void Present() override { ++presents_; }

  // The user resizes the window: new client size with neither bar shown.
  void Resize(std::int32_t width, std::int32_t height);
  // Sends a paint message to the view.
  void SendPaint();
  // Sends a scroll message to the view.
  void SendHScroll(std::uint32_t code, std::int32_t pos);
  void SendVScroll(std::uint32_t code, std::int32_t pos);

  const SimBarState& bar(int which) const { return which == SB_VERT ? vbar_ : hbar_; }
  std::int32_t clientWidth() const;           // client pixels, bars taken off
  std::int32_t clientHeight() const;          // client pixels, bars taken off
  int draws() const { return draws_; }        // surfaces opened
  int clears() const { return clears_; }      // surfaces that cleared to white
  int presents() const { return presents_; }  // flushes
  int sizeMessages() const { return sizeMessages_; }

 private:
  SimBarState* barState(int which);
  // Brings the canvas to the client size and tells the view if that changed it.
  void ClientMayHaveChanged();

  WindowMessages* target_ = nullptr;
  std::int32_t outerWidth_;   // client pixels with neither bar shown
  std::int32_t outerHeight_;  // client pixels with neither bar shown
  std::int32_t vbarWidth_;
  std::int32_t hbarHeight_;
  SimBarState hbar_;
  SimBarState vbar_;
  Framebuffer canvas_;
  int draws_ = 0;
  int clears_ = 0;
  int presents_ = 0;
  int sizeMessages_ = 0;
};

}  // namespace tavik
