// A simulated window wired to the view's routing, the way the desktop window is:
// the window's size, paint and scroll messages go to a ViewDriver, which hands
// them to its viewer object behind the view's guards.
#pragma once

#include <cstdint>
#include <string>

#include "core/view_driver.h"
#include "platform/sim_window.h"

namespace tavik::testing {

class SimView final : public WindowMessages {
 public:
  // `width` x `height`: the client area with neither bar shown.
  SimView(std::int32_t width, std::int32_t height, std::int32_t vbarWidth = 17,
          std::int32_t hbarHeight = 17)
      : window(width, height, vbarWidth, hbarHeight) {
    window.SetMessageTarget(this);
  }
  ~SimView() override { window.SetMessageTarget(nullptr); }
  SimView(const SimView&) = delete;
  SimView& operator=(const SimView&) = delete;

  // The view's initial update on this window with `path`.
  void Open(const std::string& path) { view.InitialUpdate(&window, path); }
  mvImage& viewer() { return *view.viewer(); }

  void OnSize(std::int32_t, std::int32_t) override {
    ++sizeMessages;
    if (view.viewer() != nullptr && view.viewer()->m_bBusy) ++sizeMessagesWhileBusy;
    view.Size();
  }
  void OnPaint() override { view.Paint(); }
  void OnHScroll(std::uint32_t code, std::int32_t pos) override { view.HScroll(code, pos); }
  void OnVScroll(std::uint32_t code, std::int32_t pos) override { view.VScroll(code, pos); }

  SimWindow window;  // declared first: the viewer draws into it until the view is gone
  ViewDriver view;
  int sizeMessages = 0;           // size messages the view received
  int sizeMessagesWhileBusy = 0;  // of those, the ones that met the viewer busy
};

}  // namespace tavik::testing
