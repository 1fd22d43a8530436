// The frame an object server would show inside a container's window. No
// container exists on this platform, so it adds nothing to the frame.
#pragma once

#include "shell/framework/frame_wnd.h"

namespace tavik::afx {

class COleDocIPFrameWndEx : public CFrameWnd {};

}  // namespace tavik::afx
