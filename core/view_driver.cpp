#include "core/view_driver.h"

namespace tavik {

void ViewDriver::InitialUpdate(Window* window, const std::string& path) {
  if (window != nullptr) {
    // The old viewer goes before the new one is made, so at most one holds the window.
    m_pMvImage.reset();
    m_pMvImage = std::make_unique<mvImage>(window, m_openCodec);
  }
  if (m_pMvImage && !path.empty()) {
    m_pMvImage->LoadFile(path);
    if (Ready()) m_pMvImage->FitToWindow();
  }
}

bool ViewDriver::Ready() const {
  return m_pMvImage && m_pMvImage->m_hWnd != nullptr && m_pMvImage->m_pImage &&
         m_pMvImage->m_bLoaded;
}

void ViewDriver::Paint() {
  if (!Ready() || m_pMvImage->m_bBusy) return;
  m_pMvImage->m_bBusy = true;
  m_pMvImage->DrawPage(true);
  m_pMvImage->m_bBusy = false;
}

void ViewDriver::Size() {
  if (Ready()) m_pMvImage->OnResize();
}

void ViewDriver::HScroll(std::uint32_t code, std::int32_t pos) {
  if (Ready()) m_pMvImage->ScrollHorz(code, pos);
}

void ViewDriver::VScroll(std::uint32_t code, std::int32_t pos) {
  if (Ready()) m_pMvImage->ScrollVert(code, pos);
}

void ViewDriver::PageFirst() {
  if (Ready()) m_pMvImage->FirstPage();
}

void ViewDriver::PagePrev() {
  if (Ready()) m_pMvImage->PrevPage();
}

void ViewDriver::PageNext() {
  if (Ready()) m_pMvImage->NextPage();
}

void ViewDriver::PageLast() {
  if (Ready()) m_pMvImage->LastPage();
}

void ViewDriver::SelectPage(std::uint32_t index) {
  if (Ready()) m_pMvImage->SelectPage(index);
}

void ViewDriver::ZoomIn() {
  if (Ready()) m_pMvImage->ZoomIn();
}

void ViewDriver::ZoomOut() {
  if (Ready()) m_pMvImage->ZoomOut();
}

void ViewDriver::FitToWindow() {
  if (Ready()) m_pMvImage->FitToWindow();
}

// The enable rules compare the page count and index as signed 32-bit values.
std::optional<bool> ViewDriver::UpdatePageFirstPrev() const {
  if (!Ready()) return std::nullopt;
  const auto count = static_cast<std::int32_t>(m_pMvImage->m_nFrameCount);
  const auto page = static_cast<std::int32_t>(m_pMvImage->m_nCurrentFrame);
  return count > 1 && page >= 1;
}

std::optional<bool> ViewDriver::UpdatePageNextLast() const {
  if (!Ready()) return std::nullopt;
  const auto count = static_cast<std::int32_t>(m_pMvImage->m_nFrameCount);
  const auto page = static_cast<std::int32_t>(m_pMvImage->m_nCurrentFrame);
  return count > 1 && page < count - 1;
}

}  // namespace tavik
