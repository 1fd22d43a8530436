#include "shell/tavik_view_view.h"

#include <QKeyEvent>

#include "platform/qt_window/qt_view_window.h"
#include "res/resource_ids.h"
#include "shell/framework/frame_wnd.h"
#include "shell/framework/message_box.h"
#include "shell/tavik_view_doc.h"
#include "shell/view_keys.h"

namespace tavik {

CTavikViewView::CTavikViewView() {
  MapCommand(ID_PAGE_FIRST, [this] { OnPageFirst(); });
  MapUpdateCommandUI(ID_PAGE_FIRST, [this](afx::CCmdUI* ui) { OnUpdatePageFirstPrev(ui); });
  MapCommand(ID_PAGE_LAST, [this] { OnPageLast(); });
  MapUpdateCommandUI(ID_PAGE_LAST, [this](afx::CCmdUI* ui) { OnUpdatePageNextLast(ui); });
  MapCommand(ID_PAGE_PREV, [this] { OnPagePrev(); });
  MapUpdateCommandUI(ID_PAGE_PREV, [this](afx::CCmdUI* ui) { OnUpdatePageFirstPrev(ui); });
  MapCommand(ID_PAGE_NEXT, [this] { OnPageNext(); });
  MapUpdateCommandUI(ID_PAGE_NEXT, [this](afx::CCmdUI* ui) { OnUpdatePageNextLast(ui); });
  MapCommand(ID_ZOOM_IN, [this] { OnZoomIn(); });
  MapUpdateCommandUI(ID_ZOOM_IN, [this](afx::CCmdUI* ui) { OnUpdateZoomIn(ui); });
  MapCommand(ID_ZOOM_OUT, [this] { OnZoomOut(); });
  MapUpdateCommandUI(ID_ZOOM_OUT, [this](afx::CCmdUI* ui) { OnUpdateZoomOut(ui); });
  MapCommand(ID_ZOOM_FIT, [this] { OnZoomFit(); });
}

CTavikViewDoc* CTavikViewView::GetDocument() const {
  return dynamic_cast<CTavikViewDoc*>(m_pDocument);
}

void CTavikViewView::OnInitialUpdate() {
  afx::CView::OnInitialUpdate();
  const CTavikViewDoc* document = GetDocument();
  const std::string path = document != nullptr ? document->m_strPath : std::string();
  m_driver.InitialUpdate(m_hWnd, path);
  ReportProblems();
}

void CTavikViewView::OnDraw() {
  if (m_pDocument == nullptr) return;
  m_driver.Paint();
  ReportProblems();
}

void CTavikViewView::OnSize(unsigned type, int cx, int cy) {
  afx::CView::OnSize(type, cx, cy);
  if (m_hWnd != nullptr) m_driver.Size();
  ReportProblems();
}

void CTavikViewView::OnHScroll(std::uint32_t code, std::int32_t pos) {
  m_driver.HScroll(code, pos);
  ReportProblems();
  afx::CView::OnHScroll(code, pos);
}

void CTavikViewView::OnVScroll(std::uint32_t code, std::int32_t pos) {
  m_driver.VScroll(code, pos);
  ReportProblems();
  afx::CView::OnVScroll(code, pos);
}

void CTavikViewView::OnPageFirst() {
  m_driver.PageFirst();
  ReportProblems();
}

void CTavikViewView::OnPagePrev() {
  m_driver.PagePrev();
  ReportProblems();
}

void CTavikViewView::OnPageNext() {
  m_driver.PageNext();
  ReportProblems();
}

void CTavikViewView::OnPageLast() {
  m_driver.PageLast();
  ReportProblems();
}

void CTavikViewView::OnZoomIn() {
  m_driver.ZoomIn();
  ReportProblems();
}

void CTavikViewView::OnZoomOut() {
  m_driver.ZoomOut();
  ReportProblems();
}

void CTavikViewView::OnZoomFit() {
  m_driver.FitToWindow();
  ReportProblems();
}

bool CTavikViewView::OnKeyDown(const QKeyEvent& event) {
  const auto action = KeyActionFor(event.keyCombination());
  if (!action) return false;
  switch (action->kind) {
    case KeyAction::Kind::Command:
      RunCommand(action->id);
      break;
    case KeyAction::Kind::SysCommand:
      if (auto* frame = Frame()) frame->OnSysCommand(action->id, 0);
      break;
    case KeyAction::Kind::Scroll:
      // A key works a bar as its arrows do, and only a bar that is shown.
      if (m_hWnd != nullptr && m_hWnd->barShown(action->bar)) {
        Scroll(action->bar, action->code, 0);
        Scroll(action->bar, SB_ENDSCROLL, 0);
      }
      break;
  }
  return true;
}

void CTavikViewView::OnMouseWheel(const QWheelEvent& event) {
  if (PageInput* input = Input()) input->Wheel(event);
}

void CTavikViewView::OnMouseDown(const QMouseEvent& event) {
  if (PageInput* input = Input()) input->Press(event);
}

void CTavikViewView::OnMouseMove(const QMouseEvent& event) {
  if (PageInput* input = Input()) input->Move(event);
}

void CTavikViewView::OnMouseUp(const QMouseEvent& event) {
  if (PageInput* input = Input()) input->Release(event);
}

void CTavikViewView::OnContextMenu(const QPoint& globalPos) {
  if (auto* frame = Frame()) frame->ShowSystemMenu(globalPos);
}

afx::CFrameWnd* CTavikViewView::Frame() const {
  return m_hWnd != nullptr ? dynamic_cast<afx::CFrameWnd*>(m_hWnd->window()) : nullptr;
}

void CTavikViewView::RunCommand(unsigned id) {
  afx::CFrameWnd* frame = Frame();
  if (frame == nullptr) return;
  bool enabled = true;
  afx::CCmdUI ui(id, [&enabled](bool on) { enabled = on; });
  ui.DoUpdate(frame, true);
  if (enabled) frame->SendCommand(id);
}

void CTavikViewView::Scroll(int bar, std::uint32_t code, std::int32_t pos) {
  if (bar == SB_HORZ) {
    OnHScroll(code, pos);
  } else {
    OnVScroll(code, pos);
  }
}

PageInput* CTavikViewView::Input() {
  if (m_hWnd == nullptr) return nullptr;
  if (!m_input) {
    m_input = std::make_unique<PageInput>(
        *m_hWnd, PageInput::Target{[this](int bar, std::uint32_t code, std::int32_t pos) {
                                     Scroll(bar, code, pos);
                                   },
                                   [this](unsigned id) { RunCommand(id); }});
  }
  return m_input.get();
}

void CTavikViewView::OnUpdatePageFirstPrev(afx::CCmdUI* ui) {
  if (const auto enable = m_driver.UpdatePageFirstPrev()) ui->Enable(*enable);
}

void CTavikViewView::OnUpdatePageNextLast(afx::CCmdUI* ui) {
  if (const auto enable = m_driver.UpdatePageNextLast()) ui->Enable(*enable);
}

void CTavikViewView::ReportProblems() {
  mvImage* viewer = m_driver.viewer();
  if (viewer == nullptr || !viewer->m_pImage || m_hWnd == nullptr) return;
  // The box comes once the current message is done, with every problem told by then.
  while (auto problem = viewer->m_pImage->TakeProblem())
    afx::AfxMessageBox(QString::fromStdString(problem->message));
}

}  // namespace tavik
