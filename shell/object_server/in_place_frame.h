// The frame for in-place activation inside a container. Given to the document
// template for completeness; nothing ever creates it.
#pragma once

#include "shell/object_server/ip_frame_wnd.h"

namespace tavik {

class CInPlaceFrame : public afx::COleDocIPFrameWndEx {};

}  // namespace tavik
