// Whether this start can open a window, decided before any part of Qt's GUI
// starts (a Qt GUI application without a display ends the process at once).
#pragma once

#include <functional>
#include <string>

namespace tavik {

// Reads an environment variable; null when it is unset.
using GetEnvFn = std::function<const char*(const char*)>;

// True when Qt can open a window here: QT_QPA_PLATFORM names a platform that
// needs no display server (offscreen, minimal, eglfs, ...), or names xcb or
// wayland (or leaves the choice to Qt) and DISPLAY or WAYLAND_DISPLAY is set.
bool DisplayAvailable(const GetEnvFn& getenv_fn);
bool DisplayAvailable();

// The one-line explanation printed when a window is needed and none can open.
std::string NoDisplayMessage(const GetEnvFn& getenv_fn);

}  // namespace tavik
