// Keys, the wheel and the mouse on the page, through the real view window:
// each ends in the command or the scroll request a button or a bar sends.
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

#include "platform/qt_window/view_scroll_bar.h"
#include "res/resource_ids.h"
#include "shell/about_dlg.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

class ViewInputTest : public testing::ShellTest {
 protected:
  // Five pages of 850 x 1100.
  void OpenPages(std::uint32_t width = 850, std::uint32_t height = 1100, int pages = 5) {
    std::vector<testing::PageSpec> layouts(static_cast<std::size_t>(pages),
                                           {.width = width, .height = height});
    for (auto& page : layouts) page.kind = testing::PageKind::Bilevel;
    const std::string path = testing::TempPath("input.tif");
    ASSERT_TRUE(testing::WriteTiff(path, layouts));
    ASSERT_TRUE(Open(path));
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(Window(), &press);
    Settle();
    app.OnIdle(0);
  }
  void Wheel(QPoint angle, QPoint pixels = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* client = Window()->clientArea();
    const QPointF at(50, 50);
    QWheelEvent wheel(at, client->mapToGlobal(at), pixels, angle, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(client, &wheel);
    Settle();
  }
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button) {
    QWidget* client = Window()->clientArea();
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(at), client->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(client, &event);
    Settle();
  }
  std::int32_t Thumb(int bar) { return Window()->scrollBar(bar)->viewerPos(); }
  // Client pixels per window pixel.
  double Ratio() { return Window()->devicePixelRatio(); }
};

TEST_F(ViewInputTest, TheViewWindowHoldsTheFocus) {
  OpenPages();
  EXPECT_EQ(Window()->focusPolicy(), Qt::StrongFocus);
  EXPECT_EQ(Frame()->focusProxy(), Window());
}

TEST_F(ViewInputTest, PageKeysTurnPagesAsTheButtonsDo) {
  OpenPages();
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::uint32_t page;
  } steps[] = {
      {Qt::Key_PageDown, Qt::NoModifier, 1},  {Qt::Key_PageDown, Qt::NoModifier, 2},
      {Qt::Key_PageUp, Qt::NoModifier, 1},    {Qt::Key_End, Qt::NoModifier, 4},
      {Qt::Key_PageDown, Qt::NoModifier, 4},  {Qt::Key_Home, Qt::NoModifier, 0},
      {Qt::Key_PageUp, Qt::NoModifier, 0},    {Qt::Key_End, Qt::ControlModifier, 4},
      {Qt::Key_Home, Qt::ControlModifier, 0}, {Qt::Key_PageDown, Qt::KeypadModifier, 1},
  };
  for (const auto& step : steps) {
    Key(step.key, step.modifiers);
    EXPECT_EQ(State().page, step.page);
  }
}

TEST_F(ViewInputTest, ZoomKeysStepTheZoomAndFitEndsIt) {
  OpenPages();
  const double fitted = State().zoomPercent;
  Key(Qt::Key_Plus, Qt::ShiftModifier);
  EXPECT_TRUE(State().zoomed);
  EXPECT_DOUBLE_EQ(State().zoomPercent, fitted + 10);
  Key(Qt::Key_Equal, Qt::ControlModifier);
  Key(Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_DOUBLE_EQ(State().zoomPercent, fitted + 30);
  Key(Qt::Key_Minus, Qt::KeypadModifier);
  Key(Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(State().zoomPercent, fitted + 10);
  for (int i = 0; i < 10; ++i) Key(Qt::Key_Plus);
  ASSERT_TRUE(Window()->barShown(SB_VERT));
  Key(Qt::Key_F);
  EXPECT_FALSE(State().zoomed);
  EXPECT_DOUBLE_EQ(State().zoomPercent, fitted);
  EXPECT_FALSE(Window()->barShown(SB_VERT));
  EXPECT_FALSE(Window()->barShown(SB_HORZ));
  Key(Qt::Key_Plus);
  Key(Qt::Key_0, Qt::ControlModifier);
  EXPECT_FALSE(State().zoomed);
  EXPECT_DOUBLE_EQ(State().zoomPercent, fitted);
}

// A page fitted below 10%: one step in, and Zoom Out can no longer come back
// (it stops strictly above 10%); the fit key can.
TEST_F(ViewInputTest, FitBringsBackAZoomThatZoomOutCannot) {
  OpenPages(600, 12000, 1);
  const double fitted = State().zoomPercent;
  ASSERT_LT(fitted, 10.0);
  Key(Qt::Key_Plus);
  Key(Qt::Key_Minus);
  EXPECT_DOUBLE_EQ(State().zoomPercent, fitted + 10);
  Key(Qt::Key_0, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(State().zoomPercent, fitted);
  EXPECT_FALSE(State().zoomed);
}

TEST_F(ViewInputTest, ArrowsAndSpaceWorkTheShownBarsOnly) {
  OpenPages();
  // Fitted: no bar, so the arrows and Space move nothing.
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Space}) Key(key);
  EXPECT_EQ(State().scrollX, 0);
  EXPECT_EQ(State().scrollY, 0);
  for (int i = 0; i < 15; ++i) Key(Qt::Key_Plus);
  ASSERT_TRUE(Window()->barShown(SB_VERT));
  ASSERT_TRUE(Window()->barShown(SB_HORZ));
  const std::int32_t top = Thumb(SB_VERT);
  const std::int32_t left = Thumb(SB_HORZ);
  Key(Qt::Key_Down);
  EXPECT_EQ(Thumb(SB_VERT), top + 30);
  Key(Qt::Key_Up);
  EXPECT_EQ(Thumb(SB_VERT), top);
  Key(Qt::Key_Right);
  EXPECT_EQ(Thumb(SB_HORZ), left + 30);
  Key(Qt::Key_Left);
  EXPECT_EQ(Thumb(SB_HORZ), left);
  Key(Qt::Key_Space);
  EXPECT_EQ(Thumb(SB_VERT), top + Client().bottom);
  Key(Qt::Key_Space, Qt::ShiftModifier);
  EXPECT_EQ(Thumb(SB_VERT), top);
  // The page is where the bars say.
  EXPECT_EQ(State().originY + State().scrollY, -Thumb(SB_VERT));
}

TEST_F(ViewInputTest, F1OpensTheAboutBoxAndCtrlWCloses) {
  OpenPages();
  bool sawAbout = false;
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    sawAbout = dynamic_cast<CAboutDlg*>(modal) != nullptr;
    if (modal != nullptr) modal->close();
  });
  Key(Qt::Key_F1);
  EXPECT_TRUE(sawAbout);
  ASSERT_TRUE(Frame()->isVisible());
  Key(Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(Frame()->isVisible());
}

TEST_F(ViewInputTest, CtrlQCloses) {
  OpenPages();
  ASSERT_TRUE(Frame()->isVisible());
  Key(Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(Frame()->isVisible());
}

TEST_F(ViewInputTest, TheWheelStepsLinesAndWithCtrlZooms) {
  OpenPages();
  const double fitted = State().zoomPercent;
  Wheel({0, -120});  // no bar yet: nothing moves
  EXPECT_EQ(State().scrollY, 0);
  Wheel({0, 240}, {}, Qt::ControlModifier);  // two notches away from the user
  EXPECT_DOUBLE_EQ(State().zoomPercent, fitted + 20);
  Wheel({0, -120}, {}, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(State().zoomPercent, fitted + 10);
  for (int i = 0; i < 15; ++i) Key(Qt::Key_Plus);
  ASSERT_TRUE(Window()->barShown(SB_HORZ) && Window()->barShown(SB_VERT));
  const std::int32_t top = Thumb(SB_VERT);
  const std::int32_t left = Thumb(SB_HORZ);
  const int lines = QApplication::wheelScrollLines();
  Wheel({0, -120});  // one notch toward the user: down
  EXPECT_EQ(Thumb(SB_VERT), top + 30 * lines);
  Wheel({0, 120});
  EXPECT_EQ(Thumb(SB_VERT), top);
  Wheel({0, -120}, {}, Qt::ShiftModifier);  // Shift: sideways
  EXPECT_EQ(Thumb(SB_HORZ), left + 30 * lines);
  EXPECT_EQ(Thumb(SB_VERT), top);
  Wheel({120, 0});  // a sideways wheel
  EXPECT_EQ(Thumb(SB_HORZ), left);
}

// Touchpads report small deltas: they add up to line steps, and turning back
// answers at once.
TEST_F(ViewInputTest, SmallWheelAndTouchpadDeltasAddUpToLineSteps) {
  OpenPages();
  for (int i = 0; i < 15; ++i) Key(Qt::Key_Plus);
  ASSERT_TRUE(Window()->barShown(SB_VERT));
  const std::int32_t top = Thumb(SB_VERT);

  // Pixels: one line step per 30 client pixels moved.
  const int perReport = static_cast<int>(std::ceil(12 / Ratio()));  // at least 12 client pixels
  const int clientPerReport = static_cast<int>(std::lround(perReport * Ratio()));
  int clientMoved = 0;
  for (int report = 1; report <= 6; ++report) {
    Wheel({0, 0}, {0, -perReport});
    clientMoved += clientPerReport;
    EXPECT_EQ(Thumb(SB_VERT), top + 30 * (clientMoved / 30)) << "after report " << report;
  }
  const std::int32_t afterPixels = Thumb(SB_VERT);
  Wheel({0, 0}, {0, perReport});  // back up: what was kept going down is dropped
  EXPECT_EQ(Thumb(SB_VERT), afterPixels);

  // Angles of an eighth of a notch: a line step per third of a notch (at three lines a notch).
  const int lines = QApplication::wheelScrollLines();
  const std::int32_t before = Thumb(SB_VERT);
  for (int report = 1; report <= 8; ++report) Wheel({0, -15});
  EXPECT_EQ(Thumb(SB_VERT), before + 30 * lines);
}

TEST_F(ViewInputTest, DraggingThePageMovesBothBarsUntilTheirEnds) {
  OpenPages();
  for (int i = 0; i < 15; ++i) Key(Qt::Key_Plus);
  ASSERT_TRUE(Window()->barShown(SB_HORZ) && Window()->barShown(SB_VERT));
  // Zoomed from the fit, the page is centred: both directions have room.
  const std::int32_t top = Thumb(SB_VERT);
  const std::int32_t left = Thumb(SB_HORZ);
  ASSERT_GT(top, 100);

  for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton}) {
    SCOPED_TRACE(button == Qt::LeftButton ? "left" : "middle");
    Mouse(QEvent::MouseButtonPress, {200, 200}, button);
    Mouse(QEvent::MouseMove, {180, 150}, button);
    // The page follows the pointer: it moved up and left, so the thumbs went down and right.
    EXPECT_EQ(Thumb(SB_HORZ), left + std::lround(20 * Ratio()));
    EXPECT_EQ(Thumb(SB_VERT), top + std::lround(50 * Ratio()));
    EXPECT_EQ(State().originY + State().scrollY, -Thumb(SB_VERT));
    Mouse(QEvent::MouseMove, {220, 250}, button);
    EXPECT_EQ(Thumb(SB_HORZ), left - std::lround(20 * Ratio()));
    EXPECT_EQ(Thumb(SB_VERT), top - std::lround(50 * Ratio()));
    Mouse(QEvent::MouseButtonRelease, {200, 200}, button);
    EXPECT_EQ(Thumb(SB_HORZ), left);
    EXPECT_EQ(Thumb(SB_VERT), top);
  }

  // Far past the start: the page stops at its edge, as a thumb dragged there does.
  Mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
  Mouse(QEvent::MouseMove, {5000, 5000}, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, {5000, 5000}, Qt::LeftButton);
  EXPECT_EQ(Thumb(SB_HORZ), 0);
  EXPECT_EQ(Thumb(SB_VERT), 0);
  EXPECT_EQ(State().originX + State().scrollX, 0);
  EXPECT_EQ(State().originY + State().scrollY, 0);
}

TEST_F(ViewInputTest, DraggingAFittedPageMovesNothing) {
  OpenPages();
  Mouse(QEvent::MouseButtonPress, {200, 200}, Qt::LeftButton);
  Mouse(QEvent::MouseMove, {100, 100}, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, {100, 100}, Qt::LeftButton);
  EXPECT_EQ(State().scrollX, 0);
  EXPECT_EQ(State().scrollY, 0);
  EXPECT_FALSE(State().zoomed);
}

TEST_F(ViewInputTest, ARightClickOnThePageOpensTheSystemMenuWithItsKeys) {
  OpenPages();
  QMenu* menu = Frame()->GetSystemMenu(false);
  QWidget* client = Window()->clientArea();
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(30, 30),
                          client->mapToGlobal(QPoint(30, 30)));
  QApplication::sendEvent(client, &click);
  EXPECT_TRUE(menu->isVisible());
  menu->hide();
  auto keyOf = [menu](unsigned id) {
    for (QAction* action : menu->actions()) {
      if (action->data().toUInt() == id) return action->shortcut();
    }
    return QKeySequence();
  };
  EXPECT_EQ(keyOf(ID_APP_ABOUT), QKeySequence(Qt::Key_F1));
  EXPECT_EQ(keyOf(SC_CLOSE), QKeySequence(Qt::ControlModifier | Qt::Key_W));
  EXPECT_TRUE(keyOf(SC_MINIMIZE).isEmpty());
}

}  // namespace
}  // namespace tavik
