// The viewer with no screen: the simulated window wired to the view's routing
// the way the desktop window is wired to its view. The window's size, paint and
// scroll messages go to a ViewDriver, which hands them to its viewer object
// behind the view's guards. The render tool, the tests, the benchmarks and the
// fuzz targets all drive the viewer through this one class.
#pragma once

#include <cstdint>
#include <string>

#include "core/view_driver.h"
#include "platform/image/image.h"
#include "platform/window/sim_window.h"

namespace tavik {

class HeadlessView final : public WindowMessages {
 public:
  // `openCodec`: finds the decoder for each file opened. `width` x `height`:
  // the client area with neither bar shown; `vbarWidth`, `hbarHeight`: the
  // thickness of the vertical and the horizontal bar.
  HeadlessView(CodecOpener openCodec, std::int32_t width, std::int32_t height,
               std::int32_t vbarWidth = 17, std::int32_t hbarHeight = 17);
  ~HeadlessView() override;
  HeadlessView(const HeadlessView&) = delete;
  HeadlessView& operator=(const HeadlessView&) = delete;

  // The view's initial update on this window with `path`: a new viewer object,
  // the file loaded, and the page fitted when the viewer is then ready.
  void Open(const std::string& path);

  SimWindow& window() { return window_; }
  const SimWindow& window() const { return window_; }
  ViewDriver& view() { return view_; }
  const ViewDriver& view() const { return view_; }
  // The viewer object; only after the first Open.
  mvImage& viewer() { return *view_.viewer(); }
  const mvImage& viewer() const { return *view_.viewer(); }

  // Size messages the view received, and of those the ones that met the viewer busy.
  int sizeMessages() const { return sizeMessages_; }
  int sizeMessagesWhileBusy() const { return sizeMessagesWhileBusy_; }

  void OnSize(std::int32_t clientWidth, std::int32_t clientHeight) override;
  void OnPaint() override;
  void OnHScroll(std::uint32_t code, std::int32_t pos) override;
  void OnVScroll(std::uint32_t code, std::int32_t pos) override;

 private:
  SimWindow window_;  // declared first: the viewer draws into it until the view is gone
  ViewDriver view_;
  int sizeMessages_ = 0;
  int sizeMessagesWhileBusy_ = 0;
};

}  // namespace tavik
