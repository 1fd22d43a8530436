// Deciding whether a window can open, from the environment alone; the colour
// profile an X11 session publishes; and the image layer's process-wide start-up.
#include "shell/app/display.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <tiffio.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/tiff/image_library.h"
#include "shell/app/display_profile.h"

namespace tavik {
namespace {

// Each row is the whole environment: the lambda returns null for any name the row lacks, so the
// process's own variables never enter. An empty DISPLAY counts as unset. QT_QPA_PLATFORM lists
// platforms separated by ";", and text after ":" is ignored. "offscreen" and "minimal" need no
// server. A named platform needs its own variable: "xcb" with only WAYLAND_DISPLAY is false, while
// "wayland;xcb" with DISPLAY is true through its second entry.
TEST(Display, DecidedFromTheEnvironment) {
  struct Row {
    std::map<std::string, std::string> env;
    bool available;
  };
  const Row rows[] = {
      {{}, false},
      {{{"DISPLAY", ""}}, false},
      {{{"DISPLAY", ":0"}}, true},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
      {{{"QT_QPA_PLATFORM", "offscreen"}}, true},
      {{{"QT_QPA_PLATFORM", "minimal"}}, true},
      {{{"QT_QPA_PLATFORM", "offscreen:size=800x600"}}, true},
      {{{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ":1"}}, true},
      {{{"QT_QPA_PLATFORM", "xcb"}}, false},
      {{{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "w"}}, false},
      {{{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":0"}}, true},
      {{{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}}, false},
      {{{"QT_QPA_PLATFORM", "wayland-egl"}, {"WAYLAND_DISPLAY", "w"}}, true},
      {{{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":0"}}, true},
      {{{"QT_QPA_PLATFORM", "wayland;xcb"}}, false},
  };
  for (const Row& row : rows) {
    std::string trace;
    for (const auto& [k, v] : row.env) trace += k + "=" + v + " ";
    SCOPED_TRACE(trace);
    const GetEnvFn env = [&row](const char* name) -> const char* {
      const auto it = row.env.find(name);
      return it == row.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(DisplayAvailable(env), row.available);
    // The message is checked on every row, available or not.
    EXPECT_NE(NoDisplayMessage(env).find("cannot open a window"), std::string::npos);
  }
}

// An Xvfb server of its own for one test, on the display number it picks.
class OwnXvfb {
 public:
  // With -displayfd, Xvfb picks a free display number and writes it, followed by a newline, to the
  // given descriptor. The parent reads that number from the other end of the pipe.
  OwnXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // The child closes the read end and keeps the write end, whose number it passes to Xvfb.
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      // Reached only when exec fails. _exit skips the exit handlers and buffers copied from the
      // test process.
      _exit(127);
    }
    // The parent must drop its copy of the write end, or read would block for ever if Xvfb died
    // without writing.
    close(fds[1]);
    char number[16] = {};
    // A single read, leaving one byte free. got - 1 drops the newline, e.g. "5\n" gives ":5"; when
    // nothing is read, display_ stays empty.
    const ssize_t got = read(fds[0], number, sizeof number - 1);
    close(fds[0]);
    if (got > 0) display_ = ":" + std::string(number, static_cast<std::size_t>(got - 1));
  }
  ~OwnXvfb() {
    // A failed pipe or fork leaves pid_ at -1 or below zero, and there is then no child to stop.
    // waitpid reaps the child after SIGTERM.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& display() const { return display_; }  // empty: no server

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Sets the root window's _ICC_PROFILE, as a colour daemon does.
void PublishProfile(const std::string& display, const std::vector<std::uint8_t>& profile) {
  int screen = 0;
  xcb_connection_t* c = xcb_connect(display.c_str(), &screen);
  ASSERT_EQ(xcb_connection_has_error(c), 0);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 12, "_ICC_PROFILE"), nullptr);
  ASSERT_NE(atom, nullptr);
  // Format 8 makes the property a byte array, so the length is the profile's size in bytes.
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_CARDINAL, 8,
                      static_cast<std::uint32_t>(profile.size()), profile.data());
  std::free(atom);
  // A round trip: the property is set once the server has answered.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  xcb_disconnect(c);
}

TEST(DisplayProfile, ReadFromTheRootWindowOfAnX11Session) {
  // Skipped rather than failed where Xvfb is not installed.
  if (std::system("command -v Xvfb >/dev/null") != 0) GTEST_SKIP() << "Xvfb not installed";
  const OwnXvfb server;
  ASSERT_FALSE(server.display().empty());
  const GetEnvFn x11 = [&](const char* name) -> const char* {
    return std::string(name) == "DISPLAY" ? server.display().c_str() : nullptr;
  };
  EXPECT_TRUE(SessionDisplayProfile(x11).empty()) << "none published yet";

  std::vector<std::uint8_t> profile(3000);
  // 3000 bytes of a repeating pattern (i * 7 truncated to a byte), so a truncated or reordered
  // read would not compare equal.
  for (std::size_t i = 0; i < profile.size(); ++i) profile[i] = static_cast<std::uint8_t>(i * 7);
  PublishProfile(server.display(), profile);
  EXPECT_EQ(SessionDisplayProfile(x11), profile);
  // A Wayland session publishes none to its clients, whatever XWayland holds.
  const GetEnvFn wayland = [&](const char* name) -> const char* {
    if (std::string(name) == "WAYLAND_DISPLAY") return "wayland-0";
    return x11(name);
  };
  EXPECT_TRUE(SessionDisplayProfile(wayland).empty());
  const GetEnvFn xcbAsked = [&](const char* name) -> const char* {
    if (std::string(name) == "QT_QPA_PLATFORM") return "xcb";
    return wayland(name);
  };
  EXPECT_EQ(SessionDisplayProfile(xcbAsked), profile);
}

// Counters the handlers below bump, one per message, ignoring the message itself.
int g_errors = 0;
int g_warnings = 0;
void CountingErrorHandler(const char*, const char*, va_list) {
  ++g_errors;
}
void CountingWarningHandler(const char*, const char*, va_list) {
  ++g_warnings;
}

// Both of libtiff's process-wide handlers are quiet while the layer is started
// and come back when it shuts down.
TEST(ImageLibrary, QuietsLibtiffWhileStartedAndRestoresItsHandlers) {
  // libtiff's handlers are process-wide, so the previous ones are saved here and put back at the
  // end. The counters are reset only after installing, so earlier messages do not count.
  const TIFFErrorHandler beforeError = TIFFSetErrorHandler(CountingErrorHandler);
  const TIFFErrorHandler beforeWarning = TIFFSetWarningHandler(CountingWarningHandler);
  g_errors = 0;
  g_warnings = 0;
  const auto say = [](const char* what) {
    TIFFError("test", "%s", what);
    TIFFWarning("test", "%s", what);
  };

  // Start-up nests by count: the handlers stay quiet until the shutdowns match the start-ups.
  ImageLibraryStartup();
  ImageLibraryStartup();  // nested: the second changes nothing
  say("quiet while started");
  EXPECT_EQ(g_errors, 0);
  EXPECT_EQ(g_warnings, 0);
  ImageLibraryShutdown();
  say("still started once");
  EXPECT_EQ(g_errors, 0);
  EXPECT_EQ(g_warnings, 0);
  ImageLibraryShutdown();
  say("restored");
  // Each say() emits one error and one warning, so once restored each counter rises by exactly one
  // per call.
  EXPECT_EQ(g_errors, 1);
  EXPECT_EQ(g_warnings, 1);

  // A shutdown without a matching start-up must leave the restored handlers in place; the counts
  // go to 2, not 1.
  ImageLibraryShutdown();  // unmatched: changes nothing
  say("still restored");
  EXPECT_EQ(g_errors, 2);
  EXPECT_EQ(g_warnings, 2);
  TIFFSetErrorHandler(beforeError);
  TIFFSetWarningHandler(beforeWarning);
}

}  // namespace
}  // namespace tavik
