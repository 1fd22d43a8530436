#include "shell/tavik_view_doc.h"

#include "shell/object_server/tavik_view_srvr_item.h"

namespace tavik {

// Refused without calling the base: there is nothing to show without a file.
bool CTavikViewDoc::OnNewDocument() {
  return false;
}

// The base's open is not called: the view's load reads the file.
bool CTavikViewDoc::OnOpenDocument(const char* path) {
  m_strPath = path != nullptr ? path : "";
  SetModifiedFlag(false);
  return true;
}

std::unique_ptr<afx::CDocObjectServerItem> CTavikViewDoc::OnGetEmbeddedItem() {
  return std::make_unique<CTavikViewSrvrItem>(this);
}

std::unique_ptr<afx::CDocObjectServer> CTavikViewDoc::GetDocObjectServer(afx::DocumentSite* site) {
  return std::make_unique<afx::CDocObjectServer>(this, site);
}

}  // namespace tavik
