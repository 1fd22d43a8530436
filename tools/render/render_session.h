// A headless viewer: the simulated window with the view's routing behind it,
// driven the way the desktop window drives its view.
#pragma once

#include <cstdint>
#include <string>

#include "core/view_driver.h"
#include "platform/sim_window.h"
#include "tools/render/render_ops.h"
#include "tools/render/strict_number.h"

namespace tavik::render {

class RenderSession final : public WindowMessages {
 public:
  // `client`: client pixels with neither bar shown; `bars`: vertical bar's width
  // and horizontal bar's height.
  RenderSession(PixelSize client, PixelSize bars);
  ~RenderSession() override;
  RenderSession(const RenderSession&) = delete;
  RenderSession& operator=(const RenderSession&) = delete;

  // The view's initial update on `path`: load, then fit when ready.
  void Open(const std::string& path);
  void Apply(const RenderOp& op);

  SimWindow& window() { return window_; }
  const SimWindow& window() const { return window_; }
  const ViewDriver& view() const { return view_; }

  // Messages from the window to the view.
  void OnSize(std::int32_t clientWidth, std::int32_t clientHeight) override;
  void OnPaint() override;
  void OnHScroll(std::uint32_t code, std::int32_t pos) override;
  void OnVScroll(std::uint32_t code, std::int32_t pos) override;

 private:
  SimWindow window_;
  ViewDriver view_;
};

}  // namespace tavik::render
