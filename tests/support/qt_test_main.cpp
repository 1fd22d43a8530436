// Test main of the suites that need a running Qt application (widgets, the
// pictures in the Qt resource system): the application outlives every test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QtGlobal>

int main(int argc, char** argv) {
  // CTest sets the offscreen platform, but the build also runs the program to
  // list its tests, without that setting and perhaps without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
