// A running TavikView shell without its event loop: the application object with
// the real document template, files opened through it, a main frame shown on the
// offscreen platform, and message boxes caught instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QThread>
#include <string>
#include <vector>

#include "platform/qt_window/qt_view_window.h"
#include "shell/app/tavik_view_app.h"
#include "shell/app/tavik_view_template.h"
#include "shell/framework/message_box.h"
#include "shell/main_frame.h"
#include "shell/tavik_view_doc.h"
#include "shell/tavik_view_view.h"

namespace tavik::testing {

struct CaughtBox {
  QWidget* owner;
  QString text;
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  // The helpers are public so table-driven steps (lambdas) can use them.
  void SetUpShell() {
    previousBox_ =
        afx::SetMessageBoxFunction([this](QWidget* owner, const QString&, const QString& text) {
          boxes.push_back({owner, text});
        });
    app.AddDocTemplate(NewTavikViewTemplate());
  }
  void TearDownShell() {
    app.CloseAllDocuments();
    afx::SetMessageBoxFunction(std::move(previousBox_));
  }

  // Opens `path` through the application, as the command line or a drop does,
  // and lets the window show and settle.
  bool Open(const std::string& path) {
    const bool opened = app.OpenDocumentFile(path.c_str()) != nullptr;
    Settle();
    return opened;
  }
  // Runs what the window has queued; a page still being decoded behind is
  // waited for (at most a few seconds) until it is drawn.
  void Settle() {
    const QDeadlineTimer deadline(5000);
    for (;;) {
      // What a draw queues (a message box, say) runs in the passes after it.
      for (int i = 0; i < 3; ++i) QApplication::processEvents();
      if (View() == nullptr || !State().ready || View()->PageLoaded() || deadline.hasExpired()) {
        return;
      }
      QThread::msleep(1);
    }
  }

  CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(app.m_pMainWnd); }
  CTavikViewView* View() const {
    return Frame() ? dynamic_cast<CTavikViewView*>(Frame()->GetActiveView()) : nullptr;
  }
  CTavikViewDoc* Doc() const { return View() ? View()->GetDocument() : nullptr; }
  QtViewWindow* Window() const { return View() ? View()->GetWindow() : nullptr; }
  // The viewer's state; only once the view exists.
  ViewState State() const { return View()->State(); }
  RECT Client() const {
    RECT r{};
    Window()->GetClientRect(&r);
    return r;
  }
  // Clicks a toolbar button the way the user does, then lets the idle update run.
  void Click(unsigned id) {
    QAction* action = Frame()->toolBar().actionFor(id);
    ASSERT_NE(action, nullptr);
    action->trigger();
    Settle();
    app.OnIdle(0);
  }
  bool Enabled(unsigned id) {
    app.OnIdle(0);
    return Frame()->toolBar().actionFor(id)->isEnabled();
  }

  CTavikViewApp app;
  std::vector<CaughtBox> boxes;

 private:
  afx::MessageBoxFunction previousBox_;
};

inline void ShellTest::SetUp() {
  SetUpShell();
}
inline void ShellTest::TearDown() {
  TearDownShell();
}

}  // namespace tavik::testing
