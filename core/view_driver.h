// What the view does with the viewer object: creates it at the initial update,
// and hands paint, size, scroll and the six viewer commands to it, each behind
// the ready check. Toolkit-free, so the desktop view and the headless tools share
// one copy of these guards.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/mv_image.h"
#include "platform/window/window.h"

namespace tavik {

class ViewDriver {
 public:
  // `openCodec`: finds the decoder for each file the viewer opens.
  explicit ViewDriver(CodecOpener openCodec) : m_openCodec(std::move(openCodec)) {}

  // The view's initial update: replaces any earlier viewer object with a new one
  // on `window` (when there is a window), loads `path` when it is not empty and
  // fits when the viewer is then ready.
  void InitialUpdate(Window* window, const std::string& path);

  // The viewer object exists, has a window and an image, and has loaded a file.
  bool Ready() const;

  void Paint();  // skipped while the viewer is busy
  void Size();   // after the window's default size processing
  void HScroll(std::uint32_t code, std::int32_t pos);
  void VScroll(std::uint32_t code, std::int32_t pos);
  void PageFirst();
  void PagePrev();
  void PageNext();
  void PageLast();
  // Shows the page at zero-based `index`; an index past the last page is ignored.
  void SelectPage(std::uint32_t index);
  void ZoomIn();
  void ZoomOut();
  // Fits the page to the window again, ending a zoom (the fit the initial
  // update runs, behind the same check).
  void FitToWindow();

  // Update handlers: the enabled state to set, or nullopt to leave it alone.
  std::optional<bool> UpdatePageFirstPrev() const;
  std::optional<bool> UpdatePageNextLast() const;

  mvImage* viewer() { return m_pMvImage.get(); }
  const mvImage* viewer() const { return m_pMvImage.get(); }

 private:
  CodecOpener m_openCodec;              // handed to every viewer object made here
  std::unique_ptr<mvImage> m_pMvImage;  // owned; null until the first initial update
};

}  // namespace tavik
