// The object-server side of a document. Linux has no object-embedding system,
// so these are the smallest classes that let a server document say what it
// would hand a container: an embedded item and a document-object server.
// Nothing in this program ever asks a document for them.
#pragma once

#include <memory>

#include "shell/framework/document.h"

namespace tavik::afx {

class COleServerDoc;

// The container's document site; opaque, since no container exists here.
struct DocumentSite;

// The item a server document hands to a container.
class COleServerItem {
 public:
  // `autoDelete`: the item goes when the container lets go of it.
  COleServerItem(COleServerDoc* document, bool autoDelete)
      : document_(document), autoDelete_(autoDelete) {}
  virtual ~COleServerItem() = default;
  COleServerItem(const COleServerItem&) = delete;
  COleServerItem& operator=(const COleServerItem&) = delete;

  COleServerDoc* GetDocument() const { return document_; }
  bool autoDelete() const { return autoDelete_; }

 private:
  COleServerDoc* document_;  // not owned
  bool autoDelete_;
};

// A server item of an active document (one shown whole in the container's window).
class CDocObjectServerItem : public COleServerItem {
 public:
  using COleServerItem::COleServerItem;
};

// The active-document server object for one container site.
class CDocObjectServer {
 public:
  CDocObjectServer(COleServerDoc* document, DocumentSite* site)
      : document_(document), site_(site) {}
  COleServerDoc* GetDocument() const { return document_; }
  DocumentSite* GetSite() const { return site_; }

 private:
  COleServerDoc* document_;  // not owned
  DocumentSite* site_;       // not owned
};

class COleServerDoc : public CDocument {
 public:
  // The item a container would embed; the caller owns it.
  virtual std::unique_ptr<COleServerItem> OnGetEmbeddedItem() = 0;
  // The server object for a container's site; the caller owns it.
  virtual std::unique_ptr<CDocObjectServer> GetDocObjectServer(DocumentSite* site) {
    return std::make_unique<CDocObjectServer>(this, site);
  }
};

}  // namespace tavik::afx
