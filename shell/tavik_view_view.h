// The application's view: binds a viewer object to its window at each initial
// update and hands it every paint and size message, and runs every view command
// (the toolbar's, the keys', the scroll bars') through the view driver's one
// entry. It draws nothing itself.
//
// Keys, the wheel and the mouse on the page become the same commands and scroll
// requests (see view_keys.h and page_input.h); a right click opens the frame's
// system menu.
//
// Whoever shows the viewer's state (the frame's page indicator) is told after
// each initial update, size and command, with the state then: no display has to
// ask on its own.
//
// A file that cannot be shown still gives the white page and inert commands; the
// user is also told, in the window's message box, which file and why.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "core/view_driver.h"
#include "platform/codecs/file_opened_ahead.h"
#include "platform/qt_codec/qt_image_codec.h"
#include "shell/file_watch.h"
#include "shell/framework/view.h"
#include "shell/page_input.h"
#include "shell/quiet_note.h"

namespace tavik {

class CTavikViewDoc;
namespace afx {
class CFrameWnd;
}

class CTavikViewView : public afx::CView {
 public:
  CTavikViewView();

  CTavikViewDoc* GetDocument() const;

  void OnInitialUpdate() override;
  void OnDraw() override;
  void OnSize(unsigned type, int cx, int cy) override;
  void OnHScroll(std::uint32_t code, std::int32_t pos) override;
  void OnVScroll(std::uint32_t code, std::int32_t pos) override;
  bool OnKeyDown(const QKeyEvent& event) override;
  void OnMouseWheel(const QWheelEvent& event) override;
  void OnMouseDown(const QMouseEvent& event) override;
  void OnMouseMove(const QMouseEvent& event) override;
  void OnMouseUp(const QMouseEvent& event) override;
  void OnContextMenu(const QPoint& globalPos) override;

  void OnPageFirst();
  void OnPagePrev();
  void OnPageNext();
  void OnPageLast();
  void OnZoomIn();
  void OnZoomOut();
  // Fit to window (the keyboard's): ends a zoom as a resize never does.
  void OnZoomFit();
  void OnUpdatePageFirstPrev(afx::CCmdUI* ui);
  void OnUpdatePageNextLast(afx::CCmdUI* ui);
  // Leave the state alone: with a handler present the command stays enabled.
  void OnUpdateZoomIn(afx::CCmdUI* /*ui*/) {}
  void OnUpdateZoomOut(afx::CCmdUI* /*ui*/) {}

  // Goes straight to the page at zero-based `index` (the pages between are not
  // decoded); an index past the last page changes nothing.
  void GoToPage(std::uint32_t index);

  // The viewer's state now (page, zoom, display rectangle, bars).
  ViewState State() const { return m_driver.State(); }
  // Told the state after every initial update, size and command; one at a time,
  // a later one replacing the earlier.
  using StateListener = std::function<void(const ViewState&)>;
  void SetStateListener(StateListener listener) { m_stateListener = std::move(listener); }
  // The quarter turns clockwise the page at zero-based `index` is shown with.
  int TurnsOf(std::uint32_t index) const {
    const mvImage* viewer = m_driver.viewer();
    return viewer != nullptr ? viewer->Turns().Of(index) : 0;
  }
  // The viewer has its window and a loaded file, and its paints draw the page
  // (it is not still being decoded behind).
  bool PageLoaded() const;
  // Told each time the file is read: at the initial update and at each reload
  // that read it anew, before the state then.
  void SetFileReadListener(std::function<void()> listener) {
    m_fileReadListener = std::move(listener);
  }

  // Tells the user of a problem the image found (not found, unreadable, not
  // decodable, damaged page), after the current message is done. The viewer's
  // problems come here, and so do those met reading the same file elsewhere
  // (the thumbnails): a problem told since the file was last read is not told
  // again, whoever meets it.
  void ShowProblem(const ImageProblem& problem);

 private:
  // Runs a view command through the driver, which reports what the image
  // found, then tells the state listener; false when it did nothing (see
  // ViewDriver::Run).
  bool Dispatch(ViewCommand command, CommandArgument argument = {});
  // Tells the state listener, if any, the state now.
  void StateChanged();
  // The file was read: its problems may be told again; the listener is told.
  void FileRead();
  // Runs a view command as its button would: only while the view leaves it enabled.
  void RunIfEnabled(ViewCommand command);
  // The frame around the view's window; null before the window exists.
  afx::CFrameWnd* Frame() const;
  // Runs a command of the application as its button would: only while its
  // update leaves it enabled.
  void RunCommand(unsigned id);
  // A scroll request on one bar, through the handler the bar's own requests reach.
  void Scroll(int bar, std::uint32_t code, std::int32_t pos);
  // The wheel and the mouse on the page; made with the window.
  PageInput* Input();

  // A page decoded behind has ended: draw it. On the window's thread.
  void OnPageReady();
  // Tells the timing log (tavikview.view) a page change once its page is drawn.
  void NoteDrawn();

  // Where the background decoder's "page ready" is queued to, on the window's
  // thread. Declared before the driver, so destroyed after it (the decoder's
  // thread is joined by then): nothing queued to it runs on a view that is gone.
  QObject m_pageReadyTarget;
  // Owns the viewer object (m_pMvImage); files open through the TIFF codec, then
  // Qt's readers (PNG, JPEG, BMP, GIF, WebP, ICO), the one named at start-up
  // maybe ahead.
  ViewDriver m_driver;
  std::unique_ptr<PageInput> m_input;
  // The open file on disk: read anew when it changes, a note when it is gone.
  FileWatch m_watch;
  QuietNote m_note;
  StateListener m_stateListener;
  std::function<void()> m_fileReadListener;
  std::set<std::string> m_told;            // the problems told since the file was last read
  std::uint32_t m_pageDrawn = UINT32_MAX;  // the page NoteDrawn last told; none after a read
};

}  // namespace tavik
