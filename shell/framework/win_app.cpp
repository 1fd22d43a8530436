#include "shell/framework/win_app.h"

#include <QAbstractEventDispatcher>
#include <QApplication>

#include "res/resource_ids.h"
#include "shell/framework/doc_template.h"
#include "shell/framework/frame_wnd.h"
#include "shell/framework/message_box.h"
#include "shell/framework/tool_bar_style.h"

namespace tavik::afx {
namespace {

CWinApp* theApp = nullptr;

}  // namespace

CWinApp* AfxGetApp() {
  return theApp;
}

CWinApp::CWinApp() {
  if (theApp == nullptr) theApp = this;
  // Exit closes the main window, which ends the event loop.
  MapCommand(ID_APP_EXIT, [this] {
    if (m_pMainWnd != nullptr) m_pMainWnd->close();
  });
}

CWinApp::~CWinApp() {
  CloseAllDocuments();
  if (theApp == this) theApp = nullptr;
}

bool CWinApp::OnIdle(long /*count*/) {
  if (m_pMainWnd != nullptr) m_pMainWnd->OnIdleUpdateCmdUI();
  return false;
}

int CWinApp::Run(int argc, char** argv) {
  argc_ = argc;
  arguments_.assign(argv, argv + argc);
  std::unique_ptr<QApplication> qtApp;
  if (QApplication::instance() == nullptr) qtApp = std::make_unique<QApplication>(argc_, argv);
  // Before any frame exists, so the toolbar's overflow button loads no plugins.
  ReadToolBarExtensionIconsAsPng();

  // The event loop is idle when it is about to wait for more events.
  if (auto* dispatcher = QAbstractEventDispatcher::instance())
    idleHook_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                                 [this] { OnIdle(0); });

  if (InitInstance() && (m_pMainWnd != nullptr || m_bRunWithoutWindow)) {
    QApplication::exec();
  } else {
    // A start that ends here still tells the user what it has to tell.
    ShowWaitingMessages();
  }
  CloseAllDocuments();
  const int exitCode = ExitInstance();
  QObject::disconnect(idleHook_);
  return exitCode;
}

void CWinApp::AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate) {
  template_ = std::move(docTemplate);
}

CDocument* CWinApp::OpenDocumentFile(const char* path) {
  if (!template_ || path == nullptr) return nullptr;
  return template_->OpenDocumentFile(path);
}

bool CWinApp::OnFileNew() {
  return template_ && template_->OpenDocumentFile(nullptr) != nullptr;
}

void CWinApp::CloseAllDocuments() {
  if (template_) template_->CloseAllDocuments();
  m_pMainWnd = nullptr;
}

}  // namespace tavik::afx
