// The application object: one per process. Run() makes the Qt application,
// calls InitInstance, runs the event loop when there is something to run for,
// and calls ExitInstance exactly once.
#pragma once

#include <QMetaObject>
#include <memory>
#include <string>
#include <vector>

#include "shell/framework/cmd_target.h"

namespace tavik::afx {

class CDocument;
class CFrameWnd;
class CSingleDocTemplate;

class CWinApp : public CCmdTarget {
 public:
  CWinApp();
  ~CWinApp() override;

  // Start-up: true to run the event loop, false to end.
  virtual bool InitInstance() { return true; }
  // Shut-down: returns the process exit code.
  virtual int ExitInstance() { return 0; }
  // Idle time: sets the main frame's buttons from their update handlers. Returns
  // whether more idle work is wanted (never).
  virtual bool OnIdle(long count);

  // The whole run. The event loop runs only when InitInstance returned true and
  // either a main window exists or m_bRunWithoutWindow is set. Open documents are
  // closed before ExitInstance.
  int Run(int argc, char** argv);
  // The command line Run was given, program name first.
  const std::vector<std::string>& arguments() const { return arguments_; }

  void AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate);
  CSingleDocTemplate* GetDocTemplate() const { return template_.get(); }
  // Opens `path` through the template; null when it did not open.
  CDocument* OpenDocumentFile(const char* path);
  // Starts an empty document through the template; false when none was made.
  bool OnFileNew();
  // Destroys the template's frame and document.
  void CloseAllDocuments();

  CFrameWnd* m_pMainWnd = nullptr;  // the main frame; owned by the template
  bool m_bRunWithoutWindow =
      false;  // run the loop with no main window (a server waiting for requests)

 private:
  int argc_ = 0;  // kept alive for the Qt application, which holds a reference
  std::vector<std::string> arguments_;
  std::unique_ptr<CSingleDocTemplate> template_;
  QMetaObject::Connection idleHook_;
};

// The one application object, or null when none exists.
CWinApp* AfxGetApp();

}  // namespace tavik::afx
