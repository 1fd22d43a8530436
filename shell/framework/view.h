// Views: the window side of the document/view pair. A view owns no widget of its
// own making beyond its window, which the frame places; the window's size, paint
// and scroll messages arrive at the virtual handlers below.
#pragma once

#include <cstdint>

#include "platform/qt_window/view_input.h"
#include "platform/window/window.h"
#include "shell/framework/cmd_target.h"

class QWidget;

namespace tavik {
class QtViewWindow;
}

namespace tavik::afx {

class CDocument;

class CView : public CCmdTarget {
 public:
  CView();
  ~CView() override;

  // Makes the view's window as a child of `parent` when PreCreateWindow agrees.
  bool Create(QWidget* parent);
  virtual bool PreCreateWindow() { return true; }

  // Called by the frame each time the template opened a file into the document.
  // The base marks the whole window for painting again.
  virtual void OnInitialUpdate();
  // Draws the document; called for each paint message.
  virtual void OnDraw() = 0;

  // Window messages. The bases are the default processing: they do nothing.
  virtual void OnSize(unsigned type, int cx, int cy);
  virtual void OnHScroll(std::uint32_t code, std::int32_t pos);
  virtual void OnVScroll(std::uint32_t code, std::int32_t pos);
  // The user's keys, wheel and mouse on the view's window. The bases use none:
  // OnKeyDown returns false, so the key goes on to the frame.
  virtual bool OnKeyDown(const QKeyEvent& event);
  virtual void OnMouseWheel(const QWheelEvent& event);
  virtual void OnMouseDown(const QMouseEvent& event);
  virtual void OnMouseMove(const QMouseEvent& event);
  virtual void OnMouseUp(const QMouseEvent& event);
  virtual void OnContextMenu(const QPoint& globalPos);

  // The view's own handlers first, then its document's.
  bool OnCmdMsg(unsigned id, CmdRequest request, CCmdUI* ui) override;

  CDocument* GetDocument() const { return m_pDocument; }
  void SetDocument(CDocument* document) { m_pDocument = document; }
  // The view's window; null until Create succeeds.
  QtViewWindow* GetWindow() const { return m_hWnd; }

 protected:
  QtViewWindow* m_hWnd = nullptr;    // owned by the parent widget
  CDocument* m_pDocument = nullptr;  // not owned

 private:
  // Hands the window's messages and its user input to the virtual handlers.
  class Messages final : public WindowMessages, public ViewInput {
   public:
    explicit Messages(CView* view) : view_(view) {}
    void OnSize(std::int32_t cx, std::int32_t cy) override { view_->OnSize(0, cx, cy); }
    void OnPaint() override { view_->OnDraw(); }
    void OnHScroll(std::uint32_t code, std::int32_t pos) override { view_->OnHScroll(code, pos); }
    void OnVScroll(std::uint32_t code, std::int32_t pos) override { view_->OnVScroll(code, pos); }
    bool OnKeyDown(const QKeyEvent& event) override { return view_->OnKeyDown(event); }
    void OnMouseWheel(const QWheelEvent& event) override { view_->OnMouseWheel(event); }
    void OnMouseDown(const QMouseEvent& event) override { view_->OnMouseDown(event); }
    void OnMouseMove(const QMouseEvent& event) override { view_->OnMouseMove(event); }
    void OnMouseUp(const QMouseEvent& event) override { view_->OnMouseUp(event); }
    void OnContextMenu(const QPoint& globalPos) override { view_->OnContextMenu(globalPos); }

   private:
    CView* view_;
  };
  Messages messages_{this};
};

}  // namespace tavik::afx
