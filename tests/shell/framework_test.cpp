// The framework's own rules: command routing order, the update rule, the
// single-document template's reuse of document and view, refusal of a new
// document, the caption, and the application's run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "shell/framework/cmd_target.h"
#include "shell/framework/doc_template.h"
#include "shell/framework/document.h"
#include "shell/framework/frame_wnd.h"
#include "shell/framework/message_box.h"
#include "shell/framework/view.h"
#include "shell/framework/win_app.h"

namespace tavik::afx {
namespace {

using Log = std::vector<std::string>;

// Every class handles command `ownId` and logs what happens to it.
class LogDoc : public CDocument {
 public:
  // Maps commands 2 and 9 on the document. acceptNew only decides what OnNewDocument answers, and
  // the log pointer is shared with the view, frame and application of the same test.
  LogDoc(Log* log, bool acceptNew) : log_(log), acceptNew_(acceptNew) {
    MapCommand(2, [this] { log_->push_back("doc 2"); });
    MapCommand(9, [this] { log_->push_back("doc 9"); });
  }
  // Logs "new" and returns acceptNew_. With false, OnFileNew fails and the log holds just "new",
  // as the refused-document test expects.
  bool OnNewDocument() override {
    log_->push_back("new");
    return acceptNew_;
  }
  // Logs before handing on to the base class, so each open shows in the log even when the template
  // reuses the document.
  bool OnOpenDocument(const char* path) override {
    log_->push_back(std::string("open ") + path);
    return CDocument::OnOpenDocument(path);
  }

 private:
  Log* log_;
  bool acceptNew_;
};

class LogView : public CView {
 public:
  // Command 9 is mapped here and in the document, frame and application, so whichever class logs
  // it shows who is asked first. Ids 5, 6 and 7 give the update rule its cases: 5 disables, 6 and
  // 7 leave the state alone, and only 6 also has a command handler.
  explicit LogView(Log* log) : log_(log) {
    MapCommand(1, [this] { log_->push_back("view 1"); });
    MapCommand(9, [this] { log_->push_back("view 9"); });
    MapUpdateCommandUI(5, [](CCmdUI* ui) { ui->Enable(false); });
    MapUpdateCommandUI(6, [](CCmdUI*) {});
    MapCommand(6, [] {});
    MapUpdateCommandUI(7, [](CCmdUI*) {});  // an update handler but no command handler
  }
  // The base runs first and then the log entry, so each open is followed by one "initial update".
  void OnInitialUpdate() override {
    CView::OnInitialUpdate();
    log_->push_back("initial update");
  }
  void OnDraw() override {}

 private:
  Log* log_;
};

class LogFrame : public CFrameWnd {
 public:
  explicit LogFrame(Log* log) : log_(log) {
    // Command 3 is handled only by the frame; 9 is shared with every other class.
    MapCommand(3, [this] { log_->push_back("frame 3"); });
    MapCommand(9, [this] { log_->push_back("frame 9"); });
  }

 private:
  Log* log_;
};

class LogApp : public CWinApp {
 public:
  explicit LogApp(Log* log, bool acceptNew = true) : log_(log) {
    // Handles 4 and 9 and registers a single-document template with id 128. Its factories copy the
    // log pointer and acceptNew, so every document, frame and view it makes writes to the same
    // log.
    MapCommand(4, [this] { log_->push_back("app 4"); });
    MapCommand(9, [this] { log_->push_back("app 9"); });
    AddDocTemplate(std::make_unique<CSingleDocTemplate>(
        128, [log, acceptNew] { return std::make_unique<LogDoc>(log, acceptNew); },
        [log] { return std::make_unique<LogFrame>(log); },
        [log] { return std::make_unique<LogView>(log); }));
  }
  bool InitInstance() override {
    log_->push_back("init");
    return initResult;
  }
  // Returns 7 so the Run tests can see that Run's result is ExitInstance's value, whatever
  // InitInstance answered.
  int ExitInstance() override {
    log_->push_back("exit");
    return 7;
  }
  bool initResult = true;

 private:
  Log* log_;
};

TEST(Framework, CommandsGoToViewDocumentFrameAndApplicationInThatOrder) {
  Log log;
  LogApp app(&log);
  ASSERT_NE(app.OpenDocumentFile("/tmp/x.tif"), nullptr);
  CFrameWnd* frame = app.m_pMainWnd;
  ASSERT_NE(frame, nullptr);
  // Cleared so that only the commands' entries remain, not the open and the initial update.
  log.clear();
  // Id 9 has a handler at all four levels yet logs only "view 9", so the first handler found ends
  // the routing. Id 10 has none and logs nothing.
  for (unsigned id : {1u, 2u, 3u, 4u, 9u, 10u}) frame->SendCommand(id);
  EXPECT_EQ(log, (Log{"view 1", "doc 2", "frame 3", "app 4", "view 9"}));
}

TEST(Framework, UpdateRuleEnablesLeftAloneCommandsWithHandlersAndDisablesOrphans) {
  Log log;
  LogApp app(&log);
  ASSERT_NE(app.OpenDocumentFile("/tmp/x.tif"), nullptr);
  CFrameWnd* frame = app.m_pMainWnd;
  struct Case {
    unsigned id;
    bool enabled;
    const char* why;
  };
  const Case cases[] = {
      {1, true, "command handler, no update handler"},
      {4, true, "handler at the application"},
      {5, false, "update handler disables"},
      {6, true, "update handler leaves it alone, command handler exists"},
      {7, false, "update handler leaves it alone, no command handler"},
      {42, false, "no handler anywhere"},
  };
  for (const Case& c : cases) {
    int calls = 0;
    // Starts opposite to the expected state, so a callback that is never made cannot pass.
    bool state = !c.enabled;
    CCmdUI ui(c.id, [&](bool on) {
      ++calls;
      state = on;
    });
    // The callback must be made exactly once per update, whichever level decides.
    ui.DoUpdate(frame, true);
    EXPECT_EQ(state, c.enabled) << c.why;
    EXPECT_EQ(calls, 1) << c.why;
  }
}

TEST(Framework, OpeningReusesDocumentAndViewAndUpdatesEveryTime) {
  Log log;
  LogApp app(&log);
  CDocument* first = app.OpenDocumentFile("/data/a.tif");
  ASSERT_NE(first, nullptr);
  CFrameWnd* frame = app.m_pMainWnd;
  CView* view = frame->GetActiveView();
  // The second open returns the first document and keeps the frame and view, yet OnOpenDocument
  // and OnInitialUpdate both run again and the caption follows the newer file.
  CDocument* second = app.OpenDocumentFile("/data/b.tif");
  EXPECT_EQ(second, first);
  EXPECT_EQ(app.m_pMainWnd, frame);
  EXPECT_EQ(frame->GetActiveView(), view);
  EXPECT_EQ(log, (Log{"open /data/a.tif", "initial update", "open /data/b.tif", "initial update"}));
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("b.tif - Tavik View"));
  EXPECT_EQ(second->GetPathName(), "/data/b.tif");
}

TEST(Framework, ARefusedNewDocumentDestroysTheFrameAndFails) {
  Log log;
  LogApp app(&log, /*acceptNew=*/false);
  // A refused document leaves no main window, neither a frame nor a document in the template, and
  // no LogFrame among the top-level widgets.
  EXPECT_FALSE(app.OnFileNew());
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_EQ(app.GetDocTemplate()->GetFrame(), nullptr);
  EXPECT_EQ(app.GetDocTemplate()->GetDocument(), nullptr);
  EXPECT_EQ(log, (Log{"new"}));
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
              std::none_of(QApplication::topLevelWidgets().begin(),
                           QApplication::topLevelWidgets().end(),
                           [](QWidget* w) { return dynamic_cast<LogFrame*>(w) != nullptr; }));
}

class RefusingFrame : public CFrameWnd {
 public:
  // Returning -1 makes the frame's creation fail.
  int OnCreate() override { return -1; }
};

TEST(Framework, AFrameThatFailsToCreateIsDestroyedAndTheUserTold) {
  std::vector<QString> boxes;
  // Boxes are captured instead of shown. The previous function is put back at the end so later
  // tests get it again.
  MessageBoxFunction previous = SetMessageBoxFunction(
      [&](QWidget*, const QString&, const QString& text) { boxes.push_back(text); });
  Log log;
  CWinApp app;
  app.AddDocTemplate(std::make_unique<CSingleDocTemplate>(
      128, [&log] { return std::make_unique<LogDoc>(&log, true); },
      [] { return std::make_unique<RefusingFrame>(); },
      [&log] { return std::make_unique<LogView>(&log); }));
  EXPECT_EQ(app.OpenDocumentFile("/data/a.tif"), nullptr);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_EQ(app.GetDocTemplate()->GetFrame(), nullptr);
  EXPECT_EQ(app.GetDocTemplate()->GetDocument(), nullptr);
  EXPECT_TRUE(log.empty());       // the document was never asked to open
  QApplication::processEvents();  // the box comes once the current message is done
  EXPECT_EQ(boxes, (std::vector<QString>{QStringLiteral("Failed to create empty document.")}));
  SetMessageBoxFunction(std::move(previous));
}

TEST(Framework, TheDocumentStringHasSevenFields) {
  // Null factories suffice because only the template's document string is read.
  CSingleDocTemplate docTemplate(128, nullptr, nullptr, nullptr);
  const std::vector<std::string> expected = {
      "Tavik View",        "", "TavikView", "TavikView Files (*.tif)", ".tif", "TavikView.Document",
      "TavikView.Document"};
  // Each of the seven indices is cast to the enum; field 1 is expected empty.
  for (int i = 0; i < 7; ++i) {
    std::string field;
    docTemplate.GetDocString(field, static_cast<CSingleDocTemplate::DocStringIndex>(i));
    EXPECT_EQ(field, expected[static_cast<std::size_t>(i)]) << "field " << i;
  }
}

TEST(Framework, RunSkipsTheLoopWithoutAMainWindowAndExitsOnce) {
  Log log;
  LogApp app(&log);
  char name[] = "test";
  char* argv[] = {name, nullptr};
  // No document was opened, so there is no main window. Run calls InitInstance and ExitInstance
  // without a loop and still returns 7.
  EXPECT_EQ(app.Run(1, argv), 7);
  EXPECT_EQ(log, (Log{"init", "exit"}));

  log.clear();
  // A failed InitInstance neither skips ExitInstance nor changes the result.
  app.initResult = false;
  EXPECT_EQ(app.Run(1, argv), 7);
  EXPECT_EQ(log, (Log{"init", "exit"}));
}

TEST(Framework, RunRunsTheLoopForTheMainWindowAndClosesItBeforeExit) {
  Log log;
  LogApp app(&log);
  ASSERT_NE(app.OpenDocumentFile("/data/a.tif"), nullptr);
  ASSERT_NE(app.m_pMainWnd, nullptr);
  // The loop idles (updating the buttons), then the main window closes.
  QTimer::singleShot(0, [&] {
    log.push_back("loop");
    app.m_pMainWnd->SendCommand(57665);  // Exit
  });
  // A guard against a loop that would never end; not part of what is checked.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(1); });
  guard.start(30000);
  char name[] = "test";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(app.Run(1, argv), 7);
  // ExitInstance runs after the loop ends, and the main window pointer is cleared once the window
  // has closed.
  EXPECT_EQ(log.back(), "exit");
  EXPECT_NE(std::find(log.begin(), log.end(), "loop"), log.end());
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

}  // namespace
}  // namespace tavik::afx
