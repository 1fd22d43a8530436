/*
 * Copies the viewer's fields into a ViewState and converts points between page, display and client
 * pixels. Page to display scales each axis by display size over page size, and display to client
 * shifts by origin plus scroll.
 */
#include "core/view_state.h"

#include "core/int_math.h"
#include "core/mv_image.h"

namespace tavik {
namespace {

// Display pixels per page pixel along one axis; an empty side stretches by 1.
double Stretch(std::int32_t display, std::int32_t page) {
  // A 200-pixel page side shown 300 pixels wide stretches by 1.5, so page x 10 becomes display x
  // 15.
  return page > 0 ? static_cast<double>(display) / page : 1.0;
}

}  // namespace

ViewState StateOf(const mvImage& v) {
  ViewState s;
  s.busy = v.m_bBusy;
  s.path = v.m_strPath;
  s.pageCount = v.m_nFrameCount;
  s.page = v.m_nCurrentFrame;
  s.zoomPercent = v.m_dZoomPercent;
  s.zoomed = v.m_bZoomed;
  s.negative = v.Negative();
  s.pageWidth = v.m_nImageWidth;
  s.pageHeight = v.m_nImageHeight;
  s.displayWidth = v.m_nDisplayWidth;
  s.displayHeight = v.m_nDisplayHeight;
  s.originX = v.m_nOriginX;
  s.originY = v.m_nOriginY;
  s.scrollX = v.m_nScrollX;
  s.scrollY = v.m_nScrollY;
  s.hBarShown = v.m_bHScrollVisible;
  s.vBarShown = v.m_bVScrollVisible;
  s.hBar = v.m_siHorz;
  s.vBar = v.m_siVert;
  return s;
}

std::int32_t ViewState::DisplayLeft() const {
  // Adding in 64 bits keeps an extreme origin plus scroll from overflowing before the result is
  // clamped back to 32 bits.
  return ClampToInt32(std::int64_t{originX} + scrollX);
}

std::int32_t ViewState::DisplayTop() const {
  return ClampToInt32(std::int64_t{originY} + scrollY);
}

ViewPoint ViewState::PageToDisplay(ViewPoint onPage) const {
  return {onPage.x * Stretch(displayWidth, pageWidth),
          onPage.y * Stretch(displayHeight, pageHeight)};
}

ViewPoint ViewState::DisplayToPage(ViewPoint display) const {
  const double sx = Stretch(displayWidth, pageWidth);
  const double sy = Stretch(displayHeight, pageHeight);
  // A zero display side with a nonempty page side gives a stretch of 0, so that axis maps to 0
  // instead of dividing by zero.
  return {sx != 0.0 ? display.x / sx : 0.0, sy != 0.0 ? display.y / sy : 0.0};
}

ViewPoint ViewState::DisplayToClient(ViewPoint display) const {
  return {display.x + DisplayLeft(), display.y + DisplayTop()};
}

ViewPoint ViewState::ClientToDisplay(ViewPoint client) const {
  return {client.x - DisplayLeft(), client.y - DisplayTop()};
}

ViewPoint ViewState::PageToClient(ViewPoint onPage) const {
  return DisplayToClient(PageToDisplay(onPage));
}

ViewPoint ViewState::ClientToPage(ViewPoint client) const {
  return DisplayToPage(ClientToDisplay(client));
}

}  // namespace tavik
