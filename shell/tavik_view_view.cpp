/*
 * Ties the view's window to a ViewDriver: commands from the menus, keys, scroll bars, wheel and
 * mouse go through Dispatch to the driver, and the state listener is told after. Each file opened
 * decodes its pages behind, and the decoder's ready signal is queued to the window's thread, where
 * the page is painted. A FileWatch reads the file again when it changes and puts up a quiet note
 * when it is gone. A problem reaches a message box once per reading of the file, tracked in
 * m_told.
 */
#include "shell/tavik_view_view.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <utility>

#include "platform/image/image_codec.h"
#include "platform/qt_window/qt_view_window.h"
#include "shell/framework/frame_wnd.h"
#include "shell/framework/message_box.h"
#include "shell/tavik_view_doc.h"
#include "shell/timing_log.h"
#include "shell/view_keys.h"

namespace tavik {

namespace {

// The codec opener of the view: every file the view opens (ahead, dropped,
// reloaded) decodes its pages behind, and `ready` is told on the decoder's thread.
CodecOpener DecodingBehind(CodecOpener open, std::function<void()> ready) {
  // The wrapped opener runs first; only a codec it returns starts decoding behind, and a failed
  // open passes its status and message through untouched.
  return [open = std::move(open), ready = std::move(ready)](
             const std::string& path, Status* status,
             std::string* message) -> std::unique_ptr<ImageCodec> {
    auto codec = open(path, status, message);
    if (codec) codec->DecodeBehind(ready);
    return codec;
  };
}

}  // namespace

CTavikViewView::CTavikViewView()
    : m_driver(DecodingBehind(OpenerWithFileAhead(ImageCodecs(&OpenQtImageCodec)),
                              [this] {
                                // Called on the decoder's thread; the queued connection runs
                                // OnPageReady later on the thread m_pageReadyTarget belongs to,
                                // never inside the decoder.
                                QMetaObject::invokeMethod(
                                    &m_pageReadyTarget, [this] { OnPageReady(); },
                                    Qt::QueuedConnection);
                              }),
               [this](const ImageProblem& problem) { ShowProblem(problem); }),
      m_watch(
          {[this] { return Dispatch(ViewCommand::Reload); },
           [this] {
             // Without a window there is nothing to show the note over.
             if (m_hWnd == nullptr) return;
             const QString name = QFileInfo(QString::fromStdString(State().path)).fileName();
             m_note.Show(
                 m_hWnd->clientArea(),
                 QStringLiteral("%1 is no longer on the disk; the pages shown stay.").arg(name));
           }}) {
  // Each command id runs its view command; its update asks the driver whether
  // the command is enabled (no answer leaves it enabled).
  for (const CommandIdRow& row : ViewCommandIds()) {
    MapCommand(row.id, [this, command = row.command] { Dispatch(command); });
    MapUpdateCommandUI(row.id, [this, command = row.command](afx::CCmdUI* ui) {
      if (const auto enable = m_driver.Enabled(command)) ui->Enable(*enable);
    });
  }
}

CTavikViewDoc* CTavikViewView::GetDocument() const {
  return dynamic_cast<CTavikViewDoc*>(m_pDocument);
}

void CTavikViewView::OnInitialUpdate() {
  afx::CView::OnInitialUpdate();
  const CTavikViewDoc* document = GetDocument();
  const std::string path = document != nullptr ? document->m_strPath : std::string();
  // Cleared before the driver loads, so problems it reports for this file are told even if the
  // same message was told for an earlier one.
  m_told.clear();
  m_driver.InitialUpdate(m_hWnd, path);
  m_note.Hide();
  m_watch.Watch(path);
  // FileRead comes before StateChanged, so the file-read listener hears of the read before the
  // state. It also resets m_pageDrawn, so the first page drawn is logged.
  FileRead();
  StateChanged();
}

void CTavikViewView::OnPageReady() {
  if (m_hWnd == nullptr) return;
  m_driver.Paint();
  NoteDrawn();
}

void CTavikViewView::NoteDrawn() {
  if (!lcViewTiming().isDebugEnabled() || !PageLoaded()) return;
  const std::uint32_t page = State().page;
  // std::exchange stores the page and returns the one before. A repaint of page 3 is logged once,
  // not at each paint; after FileRead sets UINT32_MAX, page 0 is logged again.
  if (page == std::exchange(m_pageDrawn, page)) return;
  qCDebug(lcViewTiming, "page %u drawn t=%.3f", page + 1, MonotonicMs());
}

bool CTavikViewView::PageLoaded() const {
  const mvImage* viewer = m_driver.viewer();
  return m_driver.Ready() && viewer != nullptr && !viewer->m_pImage->ActivePagePending();
}

void CTavikViewView::OnDraw() {
  if (m_pDocument == nullptr) return;
  m_driver.Paint();
  NoteDrawn();
}

void CTavikViewView::OnSize(unsigned type, int cx, int cy) {
  afx::CView::OnSize(type, cx, cy);
  if (m_hWnd != nullptr) {
    m_driver.Size();
    StateChanged();
  }
}

void CTavikViewView::OnHScroll(std::uint32_t code, std::int32_t pos) {
  Dispatch(ViewCommand::ScrollHorz, CommandArgument::Scroll(code, pos));
  afx::CView::OnHScroll(code, pos);
}

void CTavikViewView::OnVScroll(std::uint32_t code, std::int32_t pos) {
  Dispatch(ViewCommand::ScrollVert, CommandArgument::Scroll(code, pos));
  afx::CView::OnVScroll(code, pos);
}

void CTavikViewView::OnPageFirst() {
  Dispatch(ViewCommand::PageFirst);
}

void CTavikViewView::OnPagePrev() {
  Dispatch(ViewCommand::PagePrev);
}

void CTavikViewView::OnPageNext() {
  Dispatch(ViewCommand::PageNext);
}

void CTavikViewView::OnPageLast() {
  Dispatch(ViewCommand::PageLast);
}

void CTavikViewView::OnZoomIn() {
  Dispatch(ViewCommand::ZoomIn);
}

void CTavikViewView::OnZoomOut() {
  Dispatch(ViewCommand::ZoomOut);
}

void CTavikViewView::OnZoomFit() {
  Dispatch(ViewCommand::FitToWindow);
}

void CTavikViewView::GoToPage(std::uint32_t index) {
  Dispatch(ViewCommand::SelectPage, CommandArgument::Page(index));
}

bool CTavikViewView::Dispatch(ViewCommand command, CommandArgument argument) {
  if (command != ViewCommand::Reload) {
    const bool done = m_driver.Run(command, argument);
    StateChanged();
    return done;
  }
  // The file read anew tells its problems again; a reload that found the file
  // not yet readable keeps the old pages, and what was told of them.
  std::set<std::string> told = std::exchange(m_told, {});
  const bool done = m_driver.Run(command, argument);
  if (done) {
    m_note.Hide();
    FileRead();
  } else {
    m_told.merge(told);
  }
  StateChanged();
  return done;
}

void CTavikViewView::StateChanged() {
  NoteDrawn();
  if (m_stateListener) m_stateListener(m_driver.State());
}

void CTavikViewView::FileRead() {
  // UINT32_MAX as none: no page number equals it, so the next page drawn is logged.
  m_pageDrawn = UINT32_MAX;
  if (m_fileReadListener) m_fileReadListener();
}

bool CTavikViewView::OnKeyDown(const QKeyEvent& event) {
  const auto action = KeyActionFor(event.keyCombination());
  if (!action) return false;
  switch (action->kind) {
    case KeyAction::Kind::View:
      RunIfEnabled(action->view);
      break;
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
  // Any key with an action counts as handled, even when its command was disabled or no frame
  // existed; only keys with no action fall through.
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
  if (afx::CFrameWnd* frame = Frame()) frame->SendCommandIfEnabled(id);
}

void CTavikViewView::RunIfEnabled(ViewCommand command) {
  if (Frame() == nullptr) return;
  if (m_driver.Enabled(command).value_or(true)) Dispatch(command);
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
  // Made on the first input after the window exists, bound to that window, then reused.
  if (!m_input) {
    m_input = std::make_unique<PageInput>(
        *m_hWnd, PageInput::Target{[this](int bar, std::uint32_t code, std::int32_t pos) {
                                     Scroll(bar, code, pos);
                                   },
                                   [this](ViewCommand command) { RunIfEnabled(command); }});
  }
  return m_input.get();
}

void CTavikViewView::OnUpdatePageFirstPrev(afx::CCmdUI* ui) {
  // First and Prev share this update and ask about PageFirst only; Next and Last ask about
  // PageNext.
  if (const auto enable = m_driver.Enabled(ViewCommand::PageFirst)) ui->Enable(*enable);
}

void CTavikViewView::OnUpdatePageNextLast(afx::CCmdUI* ui) {
  if (const auto enable = m_driver.Enabled(ViewCommand::PageNext)) ui->Enable(*enable);
}

void CTavikViewView::ShowProblem(const ImageProblem& problem) {
  // A page read from a file that changed since it was opened is not damaged:
  // the file is read again instead.
  if (problem.status == Status::Damaged && m_watch.ChangedSinceRead()) {
    // The watch is asked to read the file again rather than the user told. Nothing goes into
    // m_told, so the same damage can still be told if a fresh read finds it.
    m_watch.ReadSoon();
    return;
  }
  // Once while the file stays as read, whoever met it first; the box comes once
  // the current message is done, with every problem told by then.
  if (m_hWnd == nullptr || !m_told.insert(problem.message).second) return;
  afx::AfxMessageBox(QString::fromStdString(problem.message));
}

}  // namespace tavik
