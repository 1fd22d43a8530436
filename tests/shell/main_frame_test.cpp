// The main window: no menu bar, the toolbar's six buttons without tooltips, and
// the system menu with its About item.
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include "res/resource_ids.h"
#include "shell/about_dlg.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

using testing::ShellTest;

class MainFrame : public ShellTest {
 protected:
  // Each test starts with a one-page 40 by 30 TIFF open, so Frame() and the view exist.
  void SetUp() override {
    ShellTest::SetUp();
    const std::string path = testing::TempPath("frame.tif");
    ASSERT_TRUE(testing::WriteTiff(path, {{.width = 40, .height = 30}}));
    ASSERT_TRUE(Open(path));
    ASSERT_NE(Frame(), nullptr);
  }
};

TEST_F(MainFrame, HasNoMenuBarButTheApplicationIcon) {
  EXPECT_TRUE(Frame()->findChildren<QMenuBar*>().isEmpty());
  EXPECT_FALSE(Frame()->windowIcon().isNull());
  // The framework gives a frame the menu of its resource; the main frame asks for none.
  afx::CFrameWnd plain;
  ASSERT_TRUE(plain.LoadFrame(IDR_MAINFRAME, {}));
  EXPECT_EQ(plain.findChildren<QMenuBar*>().size(), 1);
}

TEST_F(MainFrame, ToolbarHasSixButtonsInOrderWithTwoSeparatorsAndNoTooltips) {
  QToolBar* bar = Frame()->toolBar().widget();
  ASSERT_NE(bar, nullptr);
  std::vector<unsigned> items;
  // Separators are recorded as 0, so the ids and the separator positions are checked in one
  // comparison.
  for (QAction* action : bar->actions())
    items.push_back(action->isSeparator() ? 0 : action->data().toUInt());
  // There are eight entries: six buttons, with a separator after the first two and another after
  // the next two.
  const std::vector<unsigned> expected = {
      ID_PAGE_FIRST, ID_PAGE_PREV, 0, ID_PAGE_NEXT, ID_PAGE_LAST, 0, ID_ZOOM_IN, ID_ZOOM_OUT};
  EXPECT_EQ(items, expected);

  for (QAction* action : bar->actions()) {
    if (action->isSeparator()) continue;
    QWidget* button = bar->widgetForAction(action);
    ASSERT_NE(button, nullptr);
    // Every button, not only the first, must be 23 by 22.
    EXPECT_EQ(button->size(), QSize(23, 22));
    EXPECT_TRUE(action->toolTip().isEmpty());
    EXPECT_TRUE(action->statusTip().isEmpty());
    // Hovering: the tooltip request comes to nothing.
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    // The help event stands for hovering at (5, 5). It must produce neither a visible tooltip nor
    // any tooltip text.
    QApplication::sendEvent(button, &hover);
    EXPECT_FALSE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().isEmpty());
  }
}

TEST_F(MainFrame, ToolbarSitsInAFixedBandAtTheTopWithAGripper) {
  QWidget* band = Frame()->reBar().widget();
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(Frame()->toolBar().widget()->parentWidget(), band);
  // The band starts at the frame's top edge, and the toolbar inside it cannot be dragged out.
  EXPECT_EQ(band->y(), 0);
  EXPECT_FALSE(Frame()->toolBar().widget()->isMovable());
  // The view sits right below the band.
  EXPECT_EQ(Window()->y(), band->height());
}

TEST_F(MainFrame, SystemMenuEndsWithASeparatorAndAboutTavikView) {
  const QList<QAction*> items = Frame()->GetSystemMenu(false)->actions();
  // At least six items: the four window commands, the separator and About.
  ASSERT_GE(items.size(), 6);
  EXPECT_TRUE(items[items.size() - 2]->isSeparator());
  EXPECT_EQ(items.back()->text(), QStringLiteral("About Tavik View"));
  EXPECT_EQ(items.back()->data().toUInt(), ID_APP_ABOUT);
  // The window commands come first.
  std::vector<unsigned> ids;
  for (int i = 0; i < 4; ++i) ids.push_back(items[i]->data().toUInt());
  EXPECT_EQ(ids, (std::vector<unsigned>{SC_RESTORE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}));
}

TEST_F(MainFrame, SystemMenuOpensOnAltSpaceAndOnARightClickOnTheBand) {
  QMenu* menu = Frame()->GetSystemMenu(false);
  QApplication::setActiveWindow(Frame());
  Frame()->setFocus();
  // The key event carries a space as its text as well as the key code.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::AltModifier, QStringLiteral(" "));
  QApplication::sendEvent(Frame(), &press);
  Settle();
  EXPECT_TRUE(menu->isVisible());
  menu->hide();

  QWidget* band = Frame()->reBar().widget();
  // A right click arrives as a context menu event on the band, and the menu is visible without
  // settling.
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(3, 3), band->mapToGlobal(QPoint(3, 3)));
  QApplication::sendEvent(band, &click);
  EXPECT_TRUE(menu->isVisible());
  menu->hide();
}

// A main frame that records what reaches the frame's default processing.
class RecordingFrame : public CMainFrame {
 public:
  // Both pointers must be set by the test before any system command reaches the frame.
  std::vector<unsigned>* passedOn = nullptr;
  bool* aboutOpenWhenPassed = nullptr;

 protected:
  // Records the id and whether a modal window is active at that moment, then lets the base class
  // run so the command still takes effect.
  void DefaultSysCommand(unsigned id) override {
    passedOn->push_back(id);
    *aboutOpenWhenPassed = QApplication::activeModalWidget() != nullptr;
    CMainFrame::DefaultSysCommand(id);
  }
};

TEST(MainFrameAbout, AboutOpensTheAboutBoxModallyThenPassesTheCommandOn) {
  CTavikViewApp app;
  auto frame = std::make_unique<RecordingFrame>();
  std::vector<unsigned> passedOn;
  // Starts true, so the test passes only if the About box had closed by the time the command was
  // handed on.
  bool aboutOpenWhenPassed = true;
  frame->passedOn = &passedOn;
  frame->aboutOpenWhenPassed = &aboutOpenWhenPassed;
  ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, {}));
  frame->show();

  bool sawAbout = false;
  bool wasModal = false;
  // Runs inside the About box's modal loop. It records the box and closes it, which lets trigger
  // return.
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    sawAbout = dynamic_cast<CAboutDlg*>(modal) != nullptr;
    wasModal = modal != nullptr && modal->isModal();
    if (modal != nullptr) modal->close();
  });
  frame->GetSystemMenu(false)->actions().back()->trigger();

  EXPECT_TRUE(sawAbout);
  EXPECT_TRUE(wasModal);
  EXPECT_EQ(passedOn, (std::vector<unsigned>{ID_APP_ABOUT}));
  EXPECT_FALSE(aboutOpenWhenPassed);

  // Other items go straight on to the frame.
  frame->GetSystemMenu(false)->actions()[1]->trigger();
  // Index 1 holds SC_MINIMIZE, the second window command, and it reaches DefaultSysCommand with no
  // box in between.
  EXPECT_EQ(passedOn, (std::vector<unsigned>{ID_APP_ABOUT, SC_MINIMIZE}));
}

}  // namespace
}  // namespace tavik
