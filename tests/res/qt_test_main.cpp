// Test main for the tests that need a running Qt application (pictures, the
// About box). Replaces gtest_main: the application must outlive every test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QtGlobal>

int main(int argc, char** argv) {
  // CTest sets the offscreen platform, but the build also runs this program to
  // list its tests, without that setting and perhaps without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
