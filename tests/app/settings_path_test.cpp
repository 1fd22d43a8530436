// The settings file that unregistering removes is the one Qt's settings use for
// organisation "Halvorind" and application "TavikView".
#include <gtest/gtest.h>

#include <QSettings>
#include <cstdlib>

#include "shell/desktop/registration.h"
#include "tests/app/temp_home.h"

namespace tavik {
namespace {

TEST(SettingsPath, MatchesQtSettings) {
  test::TempHome home;
  // Before the first QSettings of this process: Qt reads the folder once.
  ::setenv("XDG_CONFIG_HOME", (home.root() / "config").c_str(), 1);
  const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Halvorind", "TavikView");
  const DesktopRegistration registration(home.homes(), DocTemplateStrings{}, "Halvorind",
                                         "TavikView", "com.halvorind.TavikView.desktop");
  EXPECT_EQ(settings.fileName().toStdString(), registration.SettingsPath().string());
}

}  // namespace
}  // namespace tavik
