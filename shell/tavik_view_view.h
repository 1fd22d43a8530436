// The application's view: binds a viewer object to its window at each initial
// update and hands it every paint, size and scroll message and the six viewer
// commands, through the view driver's ready checks. It draws nothing itself.
//
// A file that cannot be shown still gives the white page and inert commands; the
// user is also told once, in a message box, which file and why.
#pragma once

#include <cstdint>

#include "core/view_driver.h"
#include "platform/tiff/open_image_file.h"
#include "shell/framework/view.h"

namespace tavik {

class CTavikViewDoc;

class CTavikViewView : public afx::CView {
 public:
  CTavikViewView();

  CTavikViewDoc* GetDocument() const;

  void OnInitialUpdate() override;
  void OnDraw() override;
  void OnSize(unsigned type, int cx, int cy) override;
  void OnHScroll(std::uint32_t code, std::int32_t pos) override;
  void OnVScroll(std::uint32_t code, std::int32_t pos) override;

  void OnPageFirst();
  void OnPagePrev();
  void OnPageNext();
  void OnPageLast();
  void OnZoomIn();
  void OnZoomOut();
  void OnUpdatePageFirstPrev(afx::CCmdUI* ui);
  void OnUpdatePageNextLast(afx::CCmdUI* ui);
  // Leave the state alone: with a handler present the command stays enabled.
  void OnUpdateZoomIn(afx::CCmdUI* /*ui*/) {}
  void OnUpdateZoomOut(afx::CCmdUI* /*ui*/) {}

  // The viewer object of the last initial update; null before the first.
  mvImage* viewer() { return m_driver.viewer(); }
  // The viewer has its window and a loaded file: its paints draw the page.
  bool PageLoaded() const { return m_driver.Ready(); }

 private:
  // Takes the problems the image found (not found, unreadable, not decodable,
  // damaged page) and reports them after the current message is done.
  void ReportProblems();

  // Owns the viewer object (m_pMvImage); files open through the TIFF codec and
  // the codecs registered at start-up.
  ViewDriver m_driver{OpenImageFile};
};

}  // namespace tavik
