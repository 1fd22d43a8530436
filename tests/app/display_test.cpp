// Deciding whether a window can open, from the environment alone; and the image
// layer's process-wide start-up.
#include "shell/app/display.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <map>
#include <string>

#include "platform/tiff/image_library.h"

namespace tavik {
namespace {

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
    EXPECT_NE(NoDisplayMessage(env).find("cannot open a window"), std::string::npos);
  }
}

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
  const TIFFErrorHandler beforeError = TIFFSetErrorHandler(CountingErrorHandler);
  const TIFFErrorHandler beforeWarning = TIFFSetWarningHandler(CountingWarningHandler);
  g_errors = 0;
  g_warnings = 0;
  const auto say = [](const char* what) {
    TIFFError("test", "%s", what);
    TIFFWarning("test", "%s", what);
  };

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
  EXPECT_EQ(g_errors, 1);
  EXPECT_EQ(g_warnings, 1);

  ImageLibraryShutdown();  // unmatched: changes nothing
  say("still restored");
  EXPECT_EQ(g_errors, 2);
  EXPECT_EQ(g_warnings, 2);
  TIFFSetErrorHandler(beforeError);
  TIFFSetWarningHandler(beforeWarning);
}

}  // namespace
}  // namespace tavik
