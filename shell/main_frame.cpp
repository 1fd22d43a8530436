#include "shell/main_frame.h"

#include <QMenu>

#include "res/resource_ids.h"
#include "shell/framework/win_app.h"
#include "shell/view_keys.h"

namespace tavik {
namespace {

// Lists beside each item of the system menu the key that runs it on the page.
// The keys themselves are the view's; in the menu they only act while it is open.
void ShowKeys(QMenu& menu) {
  for (QAction* action : menu.actions()) {
    const unsigned id = action->data().toUInt();
    QKeySequence key = KeyFor({KeyAction::Kind::SysCommand, id});
    if (key.isEmpty()) key = KeyFor({KeyAction::Kind::Command, id});
    if (key.isEmpty()) continue;
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
  }
}

}  // namespace

int CMainFrame::OnCreate() {
  if (afx::CFrameWnd::OnCreate() == -1) return -1;
  if (QMenu* systemMenu = GetSystemMenu(false)) {
    systemMenu->addSeparator();
    systemMenu->addAction(QStringLiteral("About Tavik View"))->setData(ID_APP_ABOUT);
    ShowKeys(*systemMenu);
  }
  if (!m_wndToolBar.CreateEx(this, AFX_IDW_TOOLBAR)) return -1;
  if (!m_wndToolBar.LoadToolBar(IDR_MAINFRAME)) return -1;
  if (!m_wndReBar.Create(this, AFX_IDW_REBAR)) return -1;
  if (!m_wndReBar.AddBar(&m_wndToolBar)) return -1;
  return 0;
}

void CMainFrame::OnSysCommand(unsigned id, long lparam) {
  // About is the application's command: its handler shows the box modally.
  if (id == ID_APP_ABOUT) {
    if (afx::CWinApp* app = afx::AfxGetApp()) {
      app->OnCmdMsg(ID_APP_ABOUT, afx::CmdRequest::Execute, nullptr);
    }
  }
  afx::CFrameWnd::OnSysCommand(id, lparam);
}

}  // namespace tavik
