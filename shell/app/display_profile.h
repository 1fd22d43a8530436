// The colour profile the session publishes for its display, read before Qt
// starts so that the pages decoded at start-up already take it.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/app/display.h"

namespace tavik {

// The ICC profile an X11 session publishes for its screen (the _ICC_PROFILE
// property of the root window, set by colour daemons such as colord's or
// xiccd), when the viewer is to run on X11; empty when there is none, on a
// Wayland session (which publishes none to clients) or without a display.
std::vector<std::uint8_t> SessionDisplayProfile(const GetEnvFn& getenv_fn);

}  // namespace tavik
