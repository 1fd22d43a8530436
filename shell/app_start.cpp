// Start-up and shut-down of the plain entry point: the document template, then
// the file named on the command line. Started without a file, the document
// refuses to start empty and the application ends without a window.
#include <memory>

#include "res/resource_ids.h"
#include "shell/framework/doc_template.h"
#include "shell/main_frame.h"
#include "shell/tavik_view_app.h"
#include "shell/tavik_view_doc.h"
#include "shell/tavik_view_view.h"

namespace tavik {

bool CTavikViewApp::InitInstance() {
  AddDocTemplate(std::make_unique<afx::CSingleDocTemplate>(
      IDR_MAINFRAME, [] { return std::make_unique<CTavikViewDoc>(); },
      [] { return std::make_unique<CMainFrame>(); },
      [] { return std::make_unique<CTavikViewView>(); }));
  const auto& args = arguments();
  const bool opened = args.size() > 1 ? OpenDocumentFile(args[1].c_str()) != nullptr : OnFileNew();
  if (!opened || m_pMainWnd == nullptr) return false;
  m_pMainWnd->DragAcceptFiles(true);
  return true;
}

int CTavikViewApp::ExitInstance() { return afx::CWinApp::ExitInstance(); }

}  // namespace tavik
