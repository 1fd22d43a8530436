// The application object started as an object server (-Embedding), in this
// process: once its start-up is done the document class's factory runs and
// refuses every request, since the document will not start empty; with the GUI
// and without one. The run then ends at once, with status 0, and the factory
// is gone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "shell/app/tavik_view_app.h"
#include "shell/object_server/class_factory.h"
#include "tests/app/temp_home.h"
#include "tests/support/scoped_env.h"

namespace tavik {
namespace {

using testing::ScopedEnv;

// The application, asking its own factory for an object, as a client would,
// the moment its start-up is done.
class ServerApp : public CTavikViewApp {
 public:
  bool InitInstance() override {
    const bool run = CTavikViewApp::InitInstance();
    const ClassFactoryRegistry& factories = ClassFactoryRegistry::Instance();
    factoryRunning = factories.IsRunning(kTavikViewClassId);
    requestServed = factories.CreateInstance(kTavikViewClassId);
    return run;
  }

  bool factoryRunning = false;
  bool requestServed = true;
};

TEST(ObjectServer, FactoryRunsAndRefusesEveryRequest) {
  static char name[] = "tavikview";
  static char embedding[] = "-Embedding";
  static char* qtArgv[] = {name, nullptr};
  static int qtArgc = 1;
  for (const bool gui : {true, false}) {
    SCOPED_TRACE(gui ? "with the GUI" : "without a GUI");
    const test::TempHome home;
    const ScopedEnv homeEnv("HOME", home.root().string());
    const ScopedEnv dataEnv("XDG_DATA_HOME", (home.root() / "data").string());
    const ScopedEnv configEnv("XDG_CONFIG_HOME", (home.root() / "config").string());
    const ScopedEnv platformEnv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> qt;
    if (gui) {
      qt = std::make_unique<QApplication>(qtArgc, qtArgv);
    } else {
      qt = std::make_unique<QCoreApplication>(qtArgc, qtArgv);
    }

    ServerApp app;
    char* argv[] = {name, embedding, nullptr};
    EXPECT_EQ(app.Run(2, argv), 0);
    EXPECT_TRUE(app.factoryRunning);
    EXPECT_FALSE(app.requestServed);
    EXPECT_FALSE(ClassFactoryRegistry::Instance().IsRunning(kTavikViewClassId))
        << "the factory is revoked at exit";
  }
}

}  // namespace
}  // namespace tavik
