// Start-up and shut-down of the plain entry point: the document template, then
// the file named on the command line. Started without a file, the document
// refuses to start empty and the application ends without a window.
#include "shell/framework/frame_wnd.h"
#include "shell/tavik_view_app.h"
#include "shell/tavik_view_template.h"

namespace tavik {

bool CTavikViewApp::InitInstance() {
  AddDocTemplate(NewTavikViewTemplate());
  const auto& args = arguments();
  const bool opened = args.size() > 1 ? OpenDocumentFile(args[1].c_str()) != nullptr : OnFileNew();
  if (!opened || m_pMainWnd == nullptr) return false;
  m_pMainWnd->DragAcceptFiles(true);
  return true;
}

int CTavikViewApp::ExitInstance() {
  return afx::CWinApp::ExitInstance();
}

}  // namespace tavik
