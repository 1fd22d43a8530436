/*
 * Reads the bytes of the X11 root window's _ICC_PROFILE property without Qt, over a short-lived
 * XCB connection. RunsOnX11 first predicts from the environment whether Qt will use X11. Only then
 * is DISPLAY connected, the screen it names located, the atom looked up without creating it, and
 * the property fetched in one request capped at kMaxProfileBytes. Every failure along the way
 * returns an empty vector.
 */
#include "shell/app/display_profile.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace tavik {
namespace {

// No display profile is larger; a property past it is not read.
constexpr std::uint32_t kMaxProfileBytes = 16u << 20;

bool IsSet(const GetEnvFn& getenv_fn, const char* name) {
  const char* value = getenv_fn(name);
  return value != nullptr && value[0] != '\0';
}

// Whether Qt will show the window through X11: asked for, or left to Qt on a
// session without Wayland.
bool RunsOnX11(const GetEnvFn& getenv_fn) {
  if (!IsSet(getenv_fn, "DISPLAY")) return false;
  const char* requested = getenv_fn("QT_QPA_PLATFORM");
  if (requested != nullptr && requested[0] != '\0') {
    // Only the start of the list counts: "xcb;wayland" counts as X11, while "wayland;xcb" does
    // not.
    return std::string_view(requested).starts_with("xcb");
  }
  // With both DISPLAY and WAYLAND_DISPLAY set and no platform chosen, the session is taken as
  // Wayland.
  return !IsSet(getenv_fn, "WAYLAND_DISPLAY");
}

struct Disconnect {
  void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

}  // namespace

std::vector<std::uint8_t> SessionDisplayProfile(const GetEnvFn& getenv_fn) {
  std::vector<std::uint8_t> profile;
  if (!RunsOnX11(getenv_fn)) return profile;
  int screenNumber = 0;
  // The deleter disconnects on every return, including when the connection reports an error.
  const std::unique_ptr<xcb_connection_t, Disconnect> connection(
      xcb_connect(getenv_fn("DISPLAY"), &screenNumber));
  if (!connection || xcb_connection_has_error(connection.get()) != 0) return profile;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
  // screenNumber comes from DISPLAY (":0.1" gives 1). If the walk runs out of roots first, the
  // number names no screen.
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (screens.rem == 0) return profile;
  const xcb_window_t root = screens.data->root;

  constexpr std::string_view kName = "_ICC_PROFILE";
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(connection.get(),
                            xcb_intern_atom(connection.get(), 1,
                                            static_cast<std::uint16_t>(kName.size()), kName.data()),
                            nullptr),
      &std::free);
  if (!atom || atom->atom == XCB_ATOM_NONE) return profile;
  const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(connection.get(),
                             xcb_get_property(connection.get(), 0, root, atom->atom,
                                              XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxProfileBytes / 4),
                             nullptr),
      &std::free);
  // Format 8 means plain bytes. A nonzero bytes_after means the property is larger than the cap,
  // and a cut-off profile is dropped rather than used.
  if (!reply || reply->format != 8 || reply->bytes_after != 0) return profile;
  const auto* bytes = static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get()));
  const int length = xcb_get_property_value_length(reply.get());
  if (bytes != nullptr && length > 0) profile.assign(bytes, bytes + length);
  return profile;
}

}  // namespace tavik
