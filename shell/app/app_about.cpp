// The application's About command.
#include "res/resource_ids.h"
#include "shell/about_dlg.h"
#include "shell/app/tavik_view_app.h"

namespace tavik {

CTavikViewApp::CTavikViewApp() {
  MapCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
}

void CTavikViewApp::OnAppAbout() {
  // The box lives on the stack, and DoModal blocks until it is closed, so it dies on return.
  CAboutDlg aboutDlg;
  aboutDlg.DoModal();
}

}  // namespace tavik
