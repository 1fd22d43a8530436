// The application object of TavikView.
#pragma once

#include "shell/framework/win_app.h"

namespace tavik {

class CTavikViewApp : public afx::CWinApp {
 public:
  CTavikViewApp();

  bool InitInstance() override;
  int ExitInstance() override;

  // The About command: shows the About box modally and returns when it is closed.
  void OnAppAbout();
};

}  // namespace tavik
