#include "shell/main_frame.h"

#include <QMenu>

#include "res/resource_ids.h"
#include "shell/app/tavik_view_app.h"
#include "shell/framework/win_app.h"

namespace tavik {

int CMainFrame::OnCreate() {
  if (afx::CFrameWnd::OnCreate() == -1) return -1;
  if (QMenu* systemMenu = GetSystemMenu(false)) {
    systemMenu->addSeparator();
    systemMenu->addAction(QStringLiteral("About Tavik View"))->setData(ID_APP_ABOUT);
  }
  if (!m_wndToolBar.CreateEx(this, AFX_IDW_TOOLBAR)) return -1;
  if (!m_wndToolBar.LoadToolBar(IDR_MAINFRAME)) return -1;
  if (!m_wndReBar.Create(this, AFX_IDW_REBAR)) return -1;
  if (!m_wndReBar.AddBar(&m_wndToolBar)) return -1;
  return 0;
}

void CMainFrame::OnSysCommand(unsigned id, long lparam) {
  if (id == ID_APP_ABOUT) {
    if (auto* app = dynamic_cast<CTavikViewApp*>(afx::AfxGetApp())) app->OnAppAbout();
  }
  afx::CFrameWnd::OnSysCommand(id, lparam);
}

}  // namespace tavik
