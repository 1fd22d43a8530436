// The main window: no menu bar, no status bar, one toolbar of six page and zoom
// buttons in a fixed band with a gripper, and an About item on the system menu.
#pragma once

#include "shell/framework/frame_wnd.h"
#include "shell/framework/re_bar.h"
#include "shell/framework/tool_bar.h"

namespace tavik {

class CMainFrame : public afx::CFrameWnd {
 public:
  CMainFrame() = default;

  // About is reached through the system menu: the frame gets no menu bar.
  bool PreCreateWindow() override {
    m_bMenuFromResource = false;
    return afx::CFrameWnd::PreCreateWindow();
  }
  int OnCreate() override;
  void OnSysCommand(unsigned id, long lparam) override;

  afx::CToolBar& toolBar() { return m_wndToolBar; }
  afx::CReBar& reBar() { return m_wndReBar; }

 private:
  // Declared in this order so the rebar goes first, then the toolbar, then the base.
  afx::CToolBar m_wndToolBar;
  afx::CReBar m_wndReBar;
};

}  // namespace tavik
