// The object-server side of a document. Linux has no object-embedding system,
// so these are the smallest classes that let a server document name what it
// would hand a container: an embedded item and a document-object server.
// Nothing in this program ever asks a document for them: a container's request
// fails before any document exists.
#pragma once

#include <memory>

#include "shell/framework/document.h"

namespace tavik::afx {

class COleServerDoc;

// The container's document site; opaque, since no container exists here.
struct DocumentSite;

// The item of an active document (one shown whole in the container's window)
// that a server document hands to a container.
class CDocObjectServerItem {
 public:
  // `autoDelete`: the item would go when the container lets go of it.
  CDocObjectServerItem(COleServerDoc* /*document*/, bool /*autoDelete*/) {}
  virtual ~CDocObjectServerItem() = default;
  CDocObjectServerItem(const CDocObjectServerItem&) = delete;
  CDocObjectServerItem& operator=(const CDocObjectServerItem&) = delete;
};

// The active-document server object for one container site.
class CDocObjectServer {
 public:
  CDocObjectServer(COleServerDoc* /*document*/, DocumentSite* /*site*/) {}
};

class COleServerDoc : public CDocument {
 public:
  // The item a container would embed; the caller owns it.
  virtual std::unique_ptr<CDocObjectServerItem> OnGetEmbeddedItem() = 0;
  // The server object for a container's site; the caller owns it.
  virtual std::unique_ptr<CDocObjectServer> GetDocObjectServer(DocumentSite* site) = 0;
};

}  // namespace tavik::afx
