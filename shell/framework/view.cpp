#include "shell/framework/view.h"

#include "platform/qt_window/qt_view_window.h"
#include "shell/framework/document.h"

namespace tavik::afx {

CView::CView() = default;

CView::~CView() {
  // The window outlives the view object by a little (its parent deletes it), so
  // it must stop sending messages here.
  if (m_hWnd != nullptr) {
    m_hWnd->SetMessageTarget(nullptr);
    m_hWnd->SetInputTarget(nullptr);
  }
}

bool CView::Create(QWidget* parent) {
  if (!PreCreateWindow()) return false;
  m_hWnd = new QtViewWindow(parent);  // owned by `parent`
  m_hWnd->SetMessageTarget(&messages_);
  m_hWnd->SetInputTarget(&messages_);
  return true;
}

void CView::OnInitialUpdate() {
  if (m_hWnd != nullptr) m_hWnd->Invalidate();
}

void CView::OnSize(unsigned /*type*/, int /*cx*/, int /*cy*/) {}
void CView::OnHScroll(std::uint32_t /*code*/, std::int32_t /*pos*/) {}
void CView::OnVScroll(std::uint32_t /*code*/, std::int32_t /*pos*/) {}
bool CView::OnKeyDown(const QKeyEvent& /*event*/) {
  return false;
}
void CView::OnMouseWheel(const QWheelEvent& /*event*/) {}
void CView::OnMouseDown(const QMouseEvent& /*event*/) {}
void CView::OnMouseMove(const QMouseEvent& /*event*/) {}
void CView::OnMouseUp(const QMouseEvent& /*event*/) {}
void CView::OnContextMenu(const QPoint& /*globalPos*/) {}

bool CView::OnCmdMsg(unsigned id, CmdRequest request, CCmdUI* ui) {
  if (CCmdTarget::OnCmdMsg(id, request, ui)) return true;
  return m_pDocument != nullptr && m_pDocument->OnCmdMsg(id, request, ui);
}

}  // namespace tavik::afx
