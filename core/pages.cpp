// Page navigation: every page command ends in SelectPage.
#include <algorithm>

#include "core/mv_image.h"

namespace tavik {

// A page of the same corrected size is drawn into the rectangle laid out for the
// page before it. A page of another size would be stretched into that rectangle,
// so once a file is loaded it is laid out from its own size first: fitted again
// when the view is fitted, or sized from the unchanged percent when zoomed.
// LoadFile's own selection of the first page (m_bLoaded still clear) only draws.
void mvImage::SelectPage(std::uint32_t index) {
  if (index >= m_nFrameCount) return;
  m_nCurrentFrame = index;
  if (m_pImage && m_pDimensionIDs) (void)m_pImage->SelectActiveFrame(m_pDimensionIDs[0], index);
  if (m_bLoaded) {
    ShowActivePage();
    return;
  }
  DrawPage(true);
}

void mvImage::ShowActivePage() {
  std::int32_t width = m_nImageWidth;
  std::int32_t height = m_nImageHeight;
  GetImageSize(&width, &height);
  if (width != m_nImageWidth || height != m_nImageHeight) {
    if (m_bZoomed) {
      RelayoutZoomed();
    } else {
      FitToWindow();
    }
    return;
  }
  DrawPage(true);
}

void mvImage::TurnPage(int quarters, bool following) {
  if (!m_bLoaded || !m_pImage || m_hWnd == nullptr || m_nFrameCount == 0) return;
  if (following) {
    m_pageTurns.TurnFrom(m_nCurrentFrame, quarters);
  } else {
    m_pageTurns.Turn(m_nCurrentFrame, quarters);
  }
  ShowActivePage();
}

void mvImage::RestoreView(std::uint32_t page, bool zoomed, double percent, std::int32_t scrollX,
                          std::int32_t scrollY, const PageTurns& turns) {
  if (!m_bLoaded || m_nFrameCount == 0) return;
  m_pageTurns = turns;
  m_pageTurns.KeepFirst(m_nFrameCount);
  const std::uint32_t index = std::min(page, m_nFrameCount - 1);
  if (!zoomed) {
    SelectPage(index);
    return;
  }
  // Straight to the zoomed layout: the page is selected without drawing, then
  // laid out and drawn once at the kept percent and offsets.
  m_nCurrentFrame = index;
  if (m_pImage && m_pDimensionIDs) (void)m_pImage->SelectActiveFrame(m_pDimensionIDs[0], index);
  m_dZoomPercent = percent;
  m_nScrollX = scrollX;
  m_nScrollY = scrollY;
  RelayoutZoomed();
}

void mvImage::FirstPage() {
  if (m_nFrameCount > 1) {
    m_nCurrentFrame = 0;
    SelectPage(0);
  }
}

void mvImage::PrevPage() {
  if (m_nFrameCount > 1 && m_nCurrentFrame != 0) {
    --m_nCurrentFrame;
    SelectPage(m_nCurrentFrame);
  }
}

void mvImage::NextPage() {
  if (m_nFrameCount > 1 && m_nCurrentFrame < m_nFrameCount - 1) {
    ++m_nCurrentFrame;
    SelectPage(m_nCurrentFrame);
  }
}

void mvImage::LastPage() {
  if (m_nFrameCount > 1) {
    m_nCurrentFrame = m_nFrameCount - 1;
    SelectPage(m_nFrameCount - 1);
  }
}

}  // namespace tavik
