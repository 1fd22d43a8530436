// Fit to window, and the fitted rectangle it shares with the resize.
#include "core/fit.h"

#include <algorithm>

#include "core/int_math.h"
#include "core/mv_image.h"

namespace tavik {

FittedRect FitPage(std::int32_t clientWidth, std::int32_t clientHeight, std::int32_t pageWidth,
                   std::int32_t pageHeight) {
  pageWidth = std::max(pageWidth, 1);
  pageHeight = std::max(pageHeight, 1);
  FittedRect r;
  // The height fit's width is compared in 64 bits: clamped first, a width past
  // the 32-bit range could come out equal to a client area that wide and keep a
  // fit that is really too wide.
  const std::int64_t heightFitWidth = std::int64_t{pageWidth} * clientHeight / pageHeight;
  if (heightFitWidth > clientWidth) {
    r.width = clientWidth;
    r.height = MulDiv(clientWidth, pageHeight, pageWidth);
  } else {
    r.width = ClampToInt32(heightFitWidth);
    r.height = clientHeight;
  }
  r.originX = ClampToInt32((std::int64_t{clientWidth} - r.width) / 2);
  r.originY = ClampToInt32((std::int64_t{clientHeight} - r.height) / 2);
  return r;
}

mvImage::ClientExtent mvImage::ReadClientExtent() const {
  RECT client{};
  if (m_hWnd != nullptr) m_hWnd->GetClientRect(&client);
  return {ClampToInt32(std::int64_t{client.right} - client.left),
          ClampToInt32(std::int64_t{client.bottom} - client.top)};
}

void mvImage::FitPageToClient() {
  const ClientExtent client = ReadClientExtent();
  GetImageSize(&m_nImageWidth, &m_nImageHeight);
  const FittedRect fit = FitPage(client.width, client.height, m_nImageWidth, m_nImageHeight);
  m_nDisplayWidth = fit.width;
  m_nDisplayHeight = fit.height;
  m_nOriginX = fit.originX;
  m_nOriginY = fit.originY;
  m_nScrollX = 0;
  m_nScrollY = 0;
}

bool mvImage::FitToWindow() {
  m_bBusy = true;
  if (m_hWnd != nullptr) {
    m_hWnd->ShowScrollBar(SB_VERT, false);
    m_hWnd->ShowScrollBar(SB_HORZ, false);
  }
  if (m_bHScrollVisible) m_bHScrollVisible = false;
  if (m_bVScrollVisible) m_bVScrollVisible = false;

  FitPageToClient();
  m_bBusy = false;
  m_bZoomed = false;
  m_dZoomPercent = m_nDisplayHeight * 100.0 / std::max(m_nImageHeight, 1);
  DrawPage(true);
  return true;
}

}  // namespace tavik
