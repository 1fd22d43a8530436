// The server item a container would embed for the document. No container ever
// gets one (the document refuses to start empty); it exists because a server
// document must be able to name its item.
#pragma once

#include "shell/object_server/ole_server.h"

namespace tavik {

class CTavikViewDoc;

class CTavikViewSrvrItem : public afx::CDocObjectServerItem {
 public:
  // The item goes when the container lets go of it.
  explicit CTavikViewSrvrItem(afx::COleServerDoc* document)
      : afx::CDocObjectServerItem(document, true) {}
};

}  // namespace tavik
