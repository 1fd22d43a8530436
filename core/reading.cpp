// Reading through a file with the space bar: down a page a window's height at
// a time, and on into the next page once its bottom is shown.
#include <limits>

#include "core/int_math.h"
#include "core/layout_math.h"
#include "core/mv_image.h"

namespace tavik {

void mvImage::ReadForward() {
  if (m_hWnd == nullptr) return;
  const std::int64_t bottom = std::int64_t{m_nOriginY} + m_nScrollY + m_nDisplayHeight;
  if (m_bVScrollVisible && bottom > ReadClientExtent().height) {
    ScrollVert(SB_PAGEDOWN, 0);
    return;
  }
  if (m_nCurrentFrame + 1 >= m_nFrameCount) return;
  NextPage();
  ShowVerticalEdge(true);
}

void mvImage::ReadBack() {
  if (m_hWnd == nullptr) return;
  if (m_bVScrollVisible && std::int64_t{m_nOriginY} + m_nScrollY < 0) {
    ScrollVert(SB_PAGEUP, 0);
    return;
  }
  if (m_nCurrentFrame == 0 || m_nFrameCount == 0) return;
  PrevPage();
  ShowVerticalEdge(false);
}

void mvImage::ShowVerticalEdge(bool top) {
  if (!m_bVScrollVisible) return;
  const std::int32_t height = ReadClientExtent().height;
  // The clamp's upper limit puts the page's top at the client area's; its
  // lower limit puts the bottom at the client area's end.
  const std::int64_t wanted = top ? std::int64_t{std::numeric_limits<std::int32_t>::max()}
                                  : std::int64_t{std::numeric_limits<std::int32_t>::min()};
  m_nScrollY = ClampScrollOffset(wanted, height, m_nOriginY, m_nDisplayHeight);
  m_hWnd->SetScrollPos(SB_VERT, ThumbPosition(m_nOriginY, m_nScrollY), true);
  DrawPage(false);
}

}  // namespace tavik
