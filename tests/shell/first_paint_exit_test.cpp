// The benchmarks' first-paint hook on a running application: the event loop ends
// through the Exit command right after the paint that put the page on screen.
#include "shell/app/first_paint_exit.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include "tests/shell/shell_fixture.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

using testing::ShellTest;

constexpr std::uint32_t kPageColour = 0xFF2040A0u;

// What the client area and the frame went through up to the frame's close.
class PaintsUntilClose : public QObject {
 public:
  PaintsUntilClose(QWidget* client, QWidget* frame, QtViewWindow* window)
      : client_(client), frame_(frame), window_(window) {
    client_->installEventFilter(this);
    frame_->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == client_ && event->type() == QEvent::Paint) {
      const QWindow* handle = frame_->windowHandle();
      // The canvas is drawn before the paint shows it: its centre says whether
      // this paint puts the page on screen (a page decoded behind comes after
      // the window's first paints).
      if (handle != nullptr && handle->isExposed() && Centre() == kPageColour) ++pagePaints;
    } else if (watched == frame_ && event->type() == QEvent::Close && !closed) {
      closed = true;
      pagePaintsAtClose = pagePaints;
      centreAtClose = Centre();
    }
    return false;
  }

  int pagePaints = 0;  // shown paints of the client area with the page in it
  bool closed = false;
  int pagePaintsAtClose = 0;
  std::uint32_t centreAtClose = 0;

 private:
  std::uint32_t Centre() const {
    const Framebuffer& canvas = window_->Canvas();
    return canvas.row(canvas.height() / 2)[canvas.width() / 2];
  }

  QWidget* client_;
  QWidget* frame_;
  QtViewWindow* window_;
};

TEST_F(ShellTest, FirstPaintExitEndsTheLoopRightAfterThePageIsShown) {
  testing::PageSpec page;
  page.width = 300;
  page.height = 200;
  page.pixel = [](std::uint32_t, std::uint32_t) { return kPageColour; };
  const std::string path = testing::TempPath("first-paint.tif");
  ASSERT_TRUE(testing::WriteTiff(path, {page}));

  // Opened and shown as at start-up; nothing is painted before the loop runs.
  ASSERT_NE(app.OpenDocumentFile(path.c_str()), nullptr);
  ASSERT_TRUE(Frame()->isVisible());
  PaintsUntilClose watch(Window()->clientArea(), Frame(), Window());
  ExitAfterFirstPaint(Frame());

  // A guard against a loop that would never end; not part of what is checked.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(2); });
  guard.start(30000);
  EXPECT_EQ(QApplication::exec(), 0);

  EXPECT_TRUE(watch.closed);
  EXPECT_FALSE(Frame() != nullptr && Frame()->isVisible());
  // The close came after the page was on screen, and right after: one shown
  // paint with the page, or two when the page was drawn into the canvas just
  // as an empty paint went out (the hook then asks for one it can be sure of).
  EXPECT_GE(watch.pagePaintsAtClose, 1);
  EXPECT_LE(watch.pagePaintsAtClose, 2);
  EXPECT_EQ(watch.centreAtClose, kPageColour);
}

}  // namespace
}  // namespace tavik
