// Page navigation: every page command ends in SelectPage.
#include "core/mv_image.h"

namespace tavik {

void mvImage::SelectPage(std::uint32_t index) {
  if (index >= m_nFrameCount) return;
  m_nCurrentFrame = index;
  if (m_pImage && m_pDimensionIDs) (void)m_pImage->SelectActiveFrame(m_pDimensionIDs[0], index);
  DrawPage(true);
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
