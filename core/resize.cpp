// Laying the page out again after the client area changed size.
#include "core/mv_image.h"

namespace tavik {

void mvImage::OnResize() {
  // Size messages sent while a fit, zoom or layout pass shows or hides a bar
  // arrive here with m_bBusy set; the running pass re-reads the client area.
  if (!m_bLoaded || m_hWnd == nullptr || !m_pImage || m_bBusy) return;
  m_bBusy = true;
  if (m_bZoomed) {
    // Keep the percent and the offsets; clamp the offsets to the new bounds.
    LayoutZoomedPage();
  } else {
    // Fit again; unlike FitToWindow the bars and the percent are left alone.
    FitPageToClient();
  }
  m_bBusy = false;
  DrawPage(true);
}

}  // namespace tavik
