// The entry point. The command line decides first which kind of Qt application
// this run needs: starts that only print text, and a start without a file, never
// use the GUI; printing a file (/p, /pt) paints with Qt's GUI library on its
// offscreen platform, needing no display and showing nothing; the others get the
// GUI when a display is there (windows, and the message boxes of registration),
// and without one they still run, telling the user on standard error (a window
// that cannot open ends InitInstance with a message). Qt is given only the
// program's name (and, to print, its offscreen platform), so no argument (a file
// named "-style", say) can change how Qt itself behaves.
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "platform/codecs/file_opened_ahead.h"
#include "platform/raster/colour_output.h"
#include "shell/app/command_line.h"
#include "shell/app/display.h"
#include "shell/app/display_profile.h"
#include "shell/app/start_report.h"
#include "shell/app/tavik_view_app.h"
#include "shell/user_settings.h"

namespace {

tavik::CTavikViewApp theApp;

bool Prints(const tavik::CCommandLineInfo& info) {
  return info.shell_command == tavik::ShellCommand::kFilePrint ||
         info.shell_command == tavik::ShellCommand::kFilePrintTo;
}

bool WantsGui(const tavik::CCommandLineInfo& info) {
  using tavik::ShellCommand;
  switch (info.shell_command) {
    case ShellCommand::kHelp:
    case ShellCommand::kVersion:
    case ShellCommand::kUsageError:
    case ShellCommand::kFileDde:
    case ShellCommand::kFileDdeNoShow:
    case ShellCommand::kFilePrint:
    case ShellCommand::kFilePrintTo:
      return false;
    case ShellCommand::kFileNew:
      // Without a file nothing is ever shown (the document refuses to start
      // empty), so this start must not depend on a display that may be stale.
      return info.run_embedded || info.run_automated ? tavik::DisplayAvailable() : false;
    default:
      // Windows, and the message boxes of registration and unregistration.
      return tavik::DisplayAvailable();
  }
}

}  // namespace

int main(int argc, char** argv) {
  static int qt_argc = 1;
  static char* qt_argv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
  if (qt_argv[0] == nullptr) {
    static char name[] = "tavikview";
    qt_argv[0] = name;
  }

  const tavik::CCommandLineInfo info = tavik::ParseCommandLine(argc, argv);
  const bool gui = WantsGui(info);
  // Pages with a colour profile go to the display's colours (sRGB where the
  // session publishes no profile), set before the first page is decoded.
  if (gui || Prints(info)) {
    tavik::ColourOutput colour;
    colour.managed = tavik::ColourManagedSetting();
    if (gui && colour.managed) {
      colour.displayProfile =
          tavik::SessionDisplayProfile([](const char* name) { return std::getenv(name); });
    }
    tavik::SetColourOutput(std::move(colour));
  }
  // A file to show in a window: opened now, so that its page 1 is decoded on the
  // codec's background decoder while Qt connects to the display and the window
  // is built; the view's open takes that codec (see file_opened_ahead.h).
  std::optional<tavik::FileOpenedAhead> ahead;
  if (gui && info.shell_command == tavik::ShellCommand::kFileOpen) ahead.emplace(info.file_name);

  std::unique_ptr<QCoreApplication> qt;
  if (Prints(info)) {
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static int print_argc = 3;
    static char* print_argv[] = {qt_argv[0], platform, offscreen, nullptr};
    qt = std::make_unique<QGuiApplication>(print_argc, print_argv);
  } else if (gui) {
    qt = std::make_unique<QApplication>(qt_argc, qt_argv);
  } else {
    qt = std::make_unique<QCoreApplication>(qt_argc, qt_argv);
  }
  // The start-up tests' observer, when they ask for one, watches the run from outside.
  const auto report = tavik::StartReport::FromEnvironment();
  const int status = theApp.Run(argc, argv);
  ahead.reset();  // a file the run never showed is closed with the image layer's last user
  if (report) report->Write();
  return status;
}
