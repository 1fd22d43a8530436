/*
 * Decides from environment variables alone, read through a replaceable getter, whether Qt could
 * open a window. When QT_QPA_PLATFORM is unset or empty, either DISPLAY or WAYLAND_DISPLAY will
 * do. Otherwise each ';'-separated entry is tried in turn, and the first that can start decides.
 * NoDisplayMessage words its explanation from the same variable.
 */
#include "shell/app/display.h"

#include <cstdlib>
#include <string_view>

namespace tavik {
namespace {

bool IsSet(const GetEnvFn& getenv_fn, const char* name) {
  const char* value = getenv_fn(name);
  // An empty value counts the same as an unset one.
  return value != nullptr && value[0] != '\0';
}

// Whether one platform name (of QT_QPA_PLATFORM's ";"-separated list, options
// after ":" ignored) can start here.
bool PlatformCanStart(std::string_view platform, const GetEnvFn& getenv_fn) {
  // "wayland-egl:opt" becomes "wayland-egl"; with no ':' the whole name is kept.
  platform = platform.substr(0, platform.find(':'));
  if (platform == "xcb") return IsSet(getenv_fn, "DISPLAY");
  if (platform.starts_with("wayland")) return IsSet(getenv_fn, "WAYLAND_DISPLAY");
  // An empty entry, such as the gap in "xcb;;offscreen", cannot start.
  return !platform.empty();  // offscreen, minimal, eglfs, linuxfb, vnc, ...: no server needed
}

}  // namespace

bool DisplayAvailable(const GetEnvFn& getenv_fn) {
  const char* requested = getenv_fn("QT_QPA_PLATFORM");
  if (requested == nullptr || requested[0] == '\0') {
    return IsSet(getenv_fn, "DISPLAY") || IsSet(getenv_fn, "WAYLAND_DISPLAY");
  }
  std::string_view list = requested;
  while (!list.empty()) {
    const auto end = list.find(';');
    if (PlatformCanStart(list.substr(0, end), getenv_fn)) return true;
    // The last entry has no ';' after it, so the walk stops there.
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
  return false;
}

bool DisplayAvailable() {
  return DisplayAvailable([](const char* n) { return std::getenv(n); });
}

std::string NoDisplayMessage(const GetEnvFn& getenv_fn) {
  const char* requested = getenv_fn("QT_QPA_PLATFORM");
  if (requested != nullptr && requested[0] != '\0') {
    return "cannot open a window: QT_QPA_PLATFORM=" + std::string(requested) +
           " and no display of that kind is set (DISPLAY, WAYLAND_DISPLAY)";
  }
  return "cannot open a window: no display is available (DISPLAY and WAYLAND_DISPLAY are unset)";
}

}  // namespace tavik
