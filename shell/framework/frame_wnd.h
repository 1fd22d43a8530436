// The frame: a top-level window around one view, with an optional menu bar, fixed
// bands at the top for control bars, its own system menu, and the routing of
// commands (active view, which passes on to its document; then the frame; then
// the application).
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/framework/cmd_target.h"

class QMenu;
class QMenuBar;
class QHBoxLayout;
class QVBoxLayout;

namespace tavik::afx {

class CDocument;
class CView;
class CToolBar;

// What a new frame needs to make its view.
struct CCreateContext {
  std::function<std::unique_ptr<CView>()> newView;
  CDocument* currentDocument = nullptr;
};

class CFrameWnd : public QWidget, public CCmdTarget {
 public:
  CFrameWnd();
  ~CFrameWnd() override;

  // Creates the frame's contents: PreCreateWindow, icon and menu bar of
  // `resourceId` (see m_bMenuFromResource), then OnCreate. False when PreCreateWindow or OnCreate
  // refuses.
  bool LoadFrame(unsigned resourceId, const CCreateContext& context);
  virtual bool PreCreateWindow() { return true; }
  // The base creates the view from the creation context; 0 to go on, -1 to abort.
  virtual int OnCreate();
  // A system-menu command (SC_* or an id the frame added). The base carries out
  // the window commands and ignores every other id.
  virtual void OnSysCommand(unsigned id, long lparam);

  // Replaces the menu bar; null removes it.
  void SetMenu(QMenuBar* menu);
  // The frame's own system menu (restore, minimise, maximise, close). `revert`
  // rebuilds it with just those items.
  QMenu* GetSystemMenu(bool revert);
  // Opens the system menu at a global position.
  void ShowSystemMenu(const QPoint& globalPos);

  // Files dropped on the frame are opened one by one through the application.
  void DragAcceptFiles(bool accept = true) { setAcceptDrops(accept); }
  // Opens `path` (local encoding) through the application, as a dropped file is.
  void OpenFile(const std::string& path);

  // A band at the top of the frame, below the menu bar, in the order added.
  void AddTopBand(QWidget* band);
  // A pane left of the view, below the bands, in the order added.
  void AddLeftPane(QWidget* pane);
  void AddControlBar(CToolBar* bar);
  void RemoveControlBar(CToolBar* bar);

  // Called by the template after a file was opened into the document.
  void InitialUpdateFrame(CDocument* document, bool makeVisible);
  // Caption: the document's title, " - ", and the application part from the template.
  void OnUpdateFrameTitle();

  // Routes a command (from a button, a menu) along the chain.
  void SendCommand(unsigned id) { OnCmdMsg(id, CmdRequest::Execute, nullptr); }
  // Routes a command as its button would: only while its update leaves it
  // enabled. False when it was not run.
  bool SendCommandIfEnabled(unsigned id);
  // Sets the enabled state of every control bar's buttons from the update handlers.
  void OnIdleUpdateCmdUI();
  bool OnCmdMsg(unsigned id, CmdRequest request, CCmdUI* ui) override;

  CView* GetActiveView() const { return view_.get(); }
  CDocument* GetActiveDocument() const;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

  // The window command's default processing.
  virtual void DefaultSysCommand(unsigned id);

  // LoadFrame makes the menu bar of the frame's resource; a frame without one
  // clears this in PreCreateWindow, so no menu bar is ever built.
  bool m_bMenuFromResource = true;

 private:
  void BuildSystemMenu();
  bool OnCreateClient();

  QVBoxLayout* layout_;          // owned by this widget
  QVBoxLayout* bands_;           // owned by layout_
  QHBoxLayout* body_;            // owned by layout_: the left panes, then the view
  QMenuBar* menuBar_ = nullptr;  // owned by this widget
  QMenu* systemMenu_ = nullptr;  // owned by this widget
  CCreateContext context_;
  std::unique_ptr<CView> view_;         // its window is a child of this widget
  std::vector<CToolBar*> controlBars_;  // not owned; members of derived frames
};

}  // namespace tavik::afx
