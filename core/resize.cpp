// Laying the page out again after the client area changed size.
#include "core/fit.h"
#include "core/int_math.h"
#include "core/layout_math.h"
#include "core/mv_image.h"

namespace tavik {

void mvImage::OnResize() {
  // Size messages sent while a fit, zoom or layout pass shows or hides a bar
  // arrive here with m_bBusy set; the running pass re-reads the client area.
  if (!m_bLoaded || m_hWnd == nullptr || !m_pImage || m_bBusy) return;
  m_bBusy = true;
  if (m_bZoomed) {
    // Keep the percent and the offsets; clamp the offsets to the new bounds.
    GetImageSize(&m_nImageWidth, &m_nImageHeight);
    const std::int32_t height = ZoomedExtent(m_nImageHeight, m_dZoomPercent);
    const std::int32_t width = ZoomedExtent(m_nImageWidth, m_dZoomPercent);
    LayoutScrollBars(width, height);
  } else {
    // Fit again; unlike FitToWindow the bars and the percent are left alone.
    RECT client{};
    m_hWnd->GetClientRect(&client);
    const std::int32_t clientWidth = ClampToInt32(std::int64_t{client.right} - client.left);
    const std::int32_t clientHeight = ClampToInt32(std::int64_t{client.bottom} - client.top);
    GetImageSize(&m_nImageWidth, &m_nImageHeight);
    const FittedRect fit = FitPage(clientWidth, clientHeight, m_nImageWidth, m_nImageHeight);
    m_nDisplayHeight = fit.height;
    m_nDisplayWidth = fit.width;
    m_nOriginX = fit.originX;
    m_nOriginY = fit.originY;
    m_nScrollX = 0;
    m_nScrollY = 0;
  }
  m_bBusy = false;
  DrawPage(true);
}

}  // namespace tavik
