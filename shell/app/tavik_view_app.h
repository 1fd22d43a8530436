// The application object of TavikView: start-up (image layer, settings, the
// single-document template, the object server, the command line and the
// desktop registration) and shut-down.
#pragma once

#include <string>
#include <string_view>

#include "shell/app/command_line.h"
#include "shell/framework/win_app.h"
#include "shell/object_server/ole_template_server.h"

namespace tavik {

class DesktopRegistration;

class CTavikViewApp : public afx::CWinApp {
 public:
  CTavikViewApp();

  bool InitInstance() override;
  int ExitInstance() override;

  // The About command: shows the About box modally and returns when it is closed.
  void OnAppAbout();

  // The exit status a failed start ends with (see ExitInstance).
  static constexpr int kExitFailure = 1;
  static constexpr int kExitUsage = 2;

 private:
  // Carries out the parsed command; false when the application is to end.
  // `registration` is null when no home folder is known; `unregistered` and
  // `unregister_error` tell how the removal of the document type went.
  bool ProcessShellCommand(const CCommandLineInfo& info, DesktopRegistration* registration,
                           bool unregistered, const std::string& unregister_error);
  // The Linux options that only print: help, version, usage errors. True when
  // `info` was one of them (the start then ends with m_nExitCode).
  bool HandlePrintOnlyCommand(const CCommandLineInfo& info);
  // Whether this run has Qt's GUI (a display); without it no window can open.
  static bool HasGui();

  COleTemplateServer m_server;
  bool m_bImageLibraryStarted = false;
  int m_nExitCode = 0;  // what the process ends with when not 0
};

}  // namespace tavik
