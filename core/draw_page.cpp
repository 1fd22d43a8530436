// Drawing the active page: the one operation that paints the window.
#include "core/int_math.h"
#include "core/mv_image.h"
#include "platform/image/surface.h"

namespace tavik {

bool mvImage::DrawPage(bool bClear) {
  Surface surface(m_hWnd);
  if (bClear) surface.FillClip(kOpaqueWhite);
  const std::int32_t left = ClampToInt32(std::int64_t{m_nOriginX} + m_nScrollX);
  const std::int32_t top = ClampToInt32(std::int64_t{m_nOriginY} + m_nScrollY);
  surface.DrawImageRectTurned(m_pImage.get(), left, top, m_nDisplayWidth, m_nDisplayHeight,
                              m_pageTurns.Of(m_nCurrentFrame));
  surface.Flush();
  return true;
}

}  // namespace tavik
