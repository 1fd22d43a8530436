/*
 * Keeps one document and one frame across opens: OpenDocumentFile makes each through its factory
 * only when absent, has the document accept the file or an empty start, records the path, then
 * lets the frame do its first update. On failure DiscardNew destroys just what the same call made,
 * so a document or frame that existed before survives a refused open.
 */
#include "shell/framework/doc_template.h"

#include "res/resource_ids.h"
#include "res/string_table.h"
#include "shell/framework/document.h"
#include "shell/framework/frame_wnd.h"
#include "shell/framework/message_box.h"
#include "shell/framework/view.h"
#include "shell/framework/win_app.h"

namespace tavik::afx {

CSingleDocTemplate::CSingleDocTemplate(unsigned resourceId, DocumentFactory newDocument,
                                       FrameFactory newFrame, ViewFactory newView)
    : resourceId_(resourceId),
      newDocument_(std::move(newDocument)),
      newFrame_(std::move(newFrame)),
      newView_(std::move(newView)) {
  // Splits the string at each newline, always keeping the last field: "Viewer\nImage\n" gives
  // "Viewer", "Image" and an empty third field.
  if (const auto text = LoadResString(resourceId)) {
    std::string field;
    for (const char c : *text) {
      if (c == '\n') {
        docStrings_.push_back(field);
        field.clear();
      } else {
        field += c;
      }
    }
    docStrings_.push_back(field);
  }
}

CSingleDocTemplate::~CSingleDocTemplate() {
  CloseAllDocuments();
}

bool CSingleDocTemplate::GetDocString(std::string& out, DocStringIndex index) const {
  out.clear();
  const auto at = static_cast<std::size_t>(index);
  // An index past the fields read, or no resource string at all, gives false with `out` empty.
  if (at >= docStrings_.size()) return false;
  out = docStrings_[at];
  return !out.empty();
}

void CSingleDocTemplate::SetServerInfo(unsigned embeddingId, unsigned inPlaceId,
                                       FrameFactory newInPlaceFrame) {
  embeddingId_ = embeddingId;
  inPlaceId_ = inPlaceId;
  newInPlaceFrame_ = std::move(newInPlaceFrame);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* path, bool makeVisible) {
  const bool madeDocument = !document_;
  if (madeDocument) {
    document_ = newDocument_ ? newDocument_() : nullptr;
    if (!document_) return nullptr;
    document_->SetDocTemplate(this);
  }
  const bool madeFrame = !frame_;
  if (madeFrame) {
    frame_ = newFrame_ ? newFrame_() : nullptr;
    if (!frame_ || !frame_->LoadFrame(resourceId_, CCreateContext{newView_, document_.get()})) {
      // The frame failed, so it is always cleared; the document goes only if this call made it.
      DiscardNew(madeDocument, true);
      if (const auto text = LoadResString(AFX_IDP_FAILED_TO_CREATE_DOC))
        AfxMessageBox(QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size())));
      return nullptr;
    }
  }

  if (path == nullptr) {
    if (!document_->OnNewDocument()) {
      DiscardNew(madeDocument, madeFrame);
      return nullptr;
    }
    document_->SetPathName(std::string());
  } else {
    if (!document_->OnOpenDocument(path)) {
      DiscardNew(madeDocument, madeFrame);
      return nullptr;
    }
    document_->SetPathName(path);
  }

  CWinApp* app = AfxGetApp();
  // The first frame made becomes the application's main window unless one is already set.
  if (madeFrame && app != nullptr && app->m_pMainWnd == nullptr) app->m_pMainWnd = frame_.get();
  frame_->InitialUpdateFrame(document_.get(), makeVisible);
  return document_.get();
}

void CSingleDocTemplate::DiscardNew(bool madeDocument, bool madeFrame) {
  if (madeFrame) {
    CWinApp* app = AfxGetApp();
    // The main window is unset only when it is the frame being destroyed, so the application keeps
    // no pointer to a deleted frame.
    if (app != nullptr && app->m_pMainWnd == frame_.get()) app->m_pMainWnd = nullptr;
    frame_.reset();
  }
  if (madeDocument) document_.reset();
}

void CSingleDocTemplate::CloseAllDocuments() {
  DiscardNew(true, true);
}

}  // namespace tavik::afx
