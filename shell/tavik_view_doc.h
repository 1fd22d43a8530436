// The document: the path of the file to show, nothing more. The view reads the
// path at its initial update and has the viewer load it. The document refuses to
// start empty, so the application only ever runs with a file.
#pragma once

#include <memory>
#include <string>

#include "shell/object_server/ole_server.h"

namespace tavik {

class CTavikViewDoc : public afx::COleServerDoc {
 public:
  CTavikViewDoc() = default;

  bool OnNewDocument() override;
  // Keeps `path` (null gives the empty path); the file is not opened here.
  bool OnOpenDocument(const char* path) override;
  std::unique_ptr<afx::CDocObjectServerItem> OnGetEmbeddedItem() override;
  std::unique_ptr<afx::CDocObjectServer> GetDocObjectServer(afx::DocumentSite* site) override;

  std::string m_strPath;  // the path last given to OnOpenDocument; a Linux file name
};

}  // namespace tavik
