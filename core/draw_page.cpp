// Drawing the active page: the one operation that paints the window.
#include "core/int_math.h"
#include "core/mv_image.h"
#include "platform/image/surface.h"

namespace tavik {

// The page is drawn at origin plus scroll, summed in 64 bits and clamped, turned by the current
// page's turns; the negative inverts that same rectangle afterwards.
bool mvImage::DrawPage(bool bClear) {
  Surface surface(m_hWnd);
  if (bClear) surface.FillClip(kOpaqueWhite);
  const std::int32_t left = ClampToInt32(std::int64_t{m_nOriginX} + m_nScrollX);
  const std::int32_t top = ClampToInt32(std::int64_t{m_nOriginY} + m_nScrollY);
  surface.DrawImageRectTurned(m_pImage.get(), left, top, m_nDisplayWidth, m_nDisplayHeight,
                              m_pageTurns.Of(m_nCurrentFrame));
  if (m_bNegative) surface.InvertRect(left, top, m_nDisplayWidth, m_nDisplayHeight);
  surface.Flush();
  return true;
}

void mvImage::SetNegative(bool negative) {
  m_bNegative = negative;
  // Redraws only with a window, an image and a finished load, clearing first so no old pixels
  // remain.
  if (m_hWnd != nullptr && m_pImage && m_bLoaded) DrawPage(true);
}

}  // namespace tavik
