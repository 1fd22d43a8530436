// Moving a zoomed page with the window's scroll bars.
#include "core/int_math.h"
#include "core/layout_math.h"
#include "core/mv_image.h"

namespace tavik {
void mvImage::ScrollHorz(std::uint32_t code, std::int32_t pos) {
  ScrollAxis(SB_HORZ, code, pos);
}

void mvImage::ScrollVert(std::uint32_t code, std::int32_t pos) {
  ScrollAxis(SB_VERT, code, pos);
}

void mvImage::ScrollAxis(int bar, std::uint32_t code, std::int32_t pos) {
  if (m_hWnd == nullptr) return;
  const ClientExtent client = ReadClientExtent();
  const bool horizontal = bar == SB_HORZ;
  const std::int32_t extent = horizontal ? client.width : client.height;
  const std::int32_t origin = horizontal ? m_nOriginX : m_nOriginY;
  const std::int32_t display = horizontal ? m_nDisplayWidth : m_nDisplayHeight;
  std::int32_t& offset = horizontal ? m_nScrollX : m_nScrollY;

  // Toward the start raises the offset: the page moves toward the client area's end.
  std::int64_t next = offset;
  switch (code) {
    case SB_LINELEFT:
      next += kLineStep;
      break;
    case SB_LINERIGHT:
      next -= kLineStep;
      break;
    case SB_PAGELEFT:
      next += extent;
      break;
    case SB_PAGERIGHT:
      next -= extent;
      break;
    case SB_THUMBTRACK:
      next = Abs64(origin) - pos;
      break;
    case SB_THUMBPOSITION:
      DrawPage(false);
      return;
    case SB_LEFT:
    case SB_RIGHT:
    case SB_ENDSCROLL:
      return;
    default:  // unknown codes redraw in place
      DrawPage(false);
      return;
  }
  offset = ClampScrollOffset(next, extent, origin, display);
  m_hWnd->SetScrollPos(bar, ThumbPosition(origin, offset), true);
  DrawPage(false);
}

}  // namespace tavik
