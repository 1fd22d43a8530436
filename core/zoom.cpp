// Zoom steps and the scroll-bar settle loop that lays a zoomed page out.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/int_math.h"
#include "core/layout_math.h"
#include "core/mv_image.h"

namespace tavik {
namespace {

constexpr double kZoomStep = 10.0;
constexpr double kZoomUpperBound = 500.0;  // a step in keeps the percent only strictly below
constexpr double kZoomLowerBound = 10.0;   // a step out keeps the percent only strictly above
constexpr std::uint32_t kScrollInfoMask = SIF_RANGE | SIF_PAGE | SIF_POS;

// A legitimate layout settles within four passes (each bar can change state at
// most twice); the limit only stops a window whose client area changes under
// the loop for reasons of its own.
constexpr int kMaxLayoutPasses = 16;

// The smallest percent at which a side of `natural` page pixels is displayed
// `target` client pixels wide, as ZoomedExtent truncates it.
double PercentFilling(std::int32_t natural, std::int32_t target) {
  if (natural <= 0 || target <= 0) return 100.0;
  double percent = static_cast<double>(target) * 100.0 / natural;
  while (ZoomedExtent(natural, percent) < target)
    percent = std::nextafter(percent, std::numeric_limits<double>::infinity());
  return percent;
}

}  // namespace

bool mvImage::ZoomIn() {
  return ZoomStep(+kZoomStep);
}

bool mvImage::ZoomOut() {
  return ZoomStep(-kZoomStep);
}

bool mvImage::ActualSize() {
  m_dZoomPercent = 100.0;
  RelayoutZoomed();
  return true;
}

bool mvImage::FitWidth() {
  if (m_hWnd == nullptr) return false;
  m_bBusy = true;
  m_bZoomed = true;
  // The first pass fills the client width as it is; when that shows or hides
  // the vertical bar, the second fills the width that is left. A page that
  // would flip the bar back keeps the second width, with no bar.
  for (int pass = 0; pass < 2; ++pass) {
    GetImageSize(&m_nImageWidth, &m_nImageHeight);
    const std::int32_t width = ReadClientExtent().width;
    m_dZoomPercent = PercentFilling(m_nImageWidth, width);
    // The top of the page: the largest offset, which the layout clamps to the edge.
    m_nScrollY = std::numeric_limits<std::int32_t>::max();
    LayoutZoomedPage();
    if (ReadClientExtent().width == width) break;
  }
  m_bBusy = false;
  DrawPage(true);
  return true;
}

// One zoom step: the percent moves only while it stays strictly inside its bound,
// but the page is laid out and redrawn either way.
bool mvImage::ZoomStep(double step) {
  const double next = m_dZoomPercent + step;
  if (step > 0 ? next < kZoomUpperBound : next > kZoomLowerBound) m_dZoomPercent = next;
  RelayoutZoomed();
  return true;
}

void mvImage::RelayoutZoomed() {
  m_bBusy = true;
  m_bZoomed = true;
  // The active page may have changed since the last layout: size it afresh.
  LayoutZoomedPage();
  m_bBusy = false;
  DrawPage(true);
}

bool mvImage::LayoutAxis(int bar, std::int32_t display, std::int32_t client, std::int32_t origin,
                         std::int32_t& offset, SCROLLINFO& info, bool& shown) {
  if (display > client) {
    offset = ClampScrollOffset(offset, client, origin, display);
    const std::int32_t pos = ThumbPosition(origin, offset);
    info.cbSize = kScrollInfoSize;
    info.fMask = kScrollInfoMask;
    info.nMin = 0;
    info.nMax = display;
    info.nPage = static_cast<std::uint32_t>(std::max(client, 0));
    info.nPos = pos;
    m_hWnd->SetScrollInfo(bar, info, true);
    m_hWnd->SetScrollRange(bar, 0, display, true);
    m_hWnd->SetScrollPos(bar, pos, true);
    m_hWnd->ShowScrollBar(bar, true);
    if (!shown) {
      shown = true;
      return true;
    }
    return false;
  }
  offset = 0;
  m_hWnd->ShowScrollBar(bar, false);
  if (shown) {
    shown = false;
    return true;
  }
  return false;
}

void mvImage::LayoutZoomedPage() {
  GetImageSize(&m_nImageWidth, &m_nImageHeight);
  const std::int32_t height = ZoomedExtent(m_nImageHeight, m_dZoomPercent);
  const std::int32_t width = ZoomedExtent(m_nImageWidth, m_dZoomPercent);
  LayoutScrollBars(width, height);
}

void mvImage::LayoutScrollBars(std::int32_t displayWidth, std::int32_t displayHeight) {
  if (m_hWnd == nullptr) return;
  for (int pass = 0; pass < kMaxLayoutPasses; ++pass) {
    const ClientExtent client = ReadClientExtent();
    const std::int32_t cw = client.width;
    const std::int32_t ch = client.height;

    m_nDisplayHeight = displayHeight;
    m_nOriginX = ClampToInt32((std::int64_t{cw} - displayWidth) / 2);
    m_nDisplayWidth = displayWidth;
    m_nOriginY = ClampToInt32((std::int64_t{ch} - displayHeight) / 2);

    // The horizontal axis settles first; a change of its bar starts a new pass
    // before the vertical bar is looked at.
    if (LayoutAxis(SB_HORZ, displayWidth, cw, m_nOriginX, m_nScrollX, m_siHorz, m_bHScrollVisible))
      continue;
    if (LayoutAxis(SB_VERT, displayHeight, ch, m_nOriginY, m_nScrollY, m_siVert, m_bVScrollVisible))
      continue;
    return;
  }
}

}  // namespace tavik
