// The page indicator in the toolbar band: "N / M" and the zoom percent, current
// after every change, and the entry that goes to a page by its number.
#include "shell/page_indicator.h"

#include <QDropEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <cmath>

#include "res/resource_ids.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

using testing::ShellTest;

// Writes a file of `pages` identical 60 x 40 pages to a temporary path; it uses EXPECT_TRUE
// because gtest's ASSERT macros can only be used in functions returning void, and this one returns
// the path.
std::string WritePages(const std::string& name, int pages) {
  const std::vector<testing::PageSpec> specs(static_cast<std::size_t>(pages),
                                             testing::PageSpec{.width = 60, .height = 40});
  const std::string path = testing::TempPath(name);
  EXPECT_TRUE(testing::WriteTiff(path, specs));
  return path;
}

// Each test starts with a 17-page file open, the frame active and the focus on the page window, so
// the indicator first reads "1 / 17".
class PageIndicatorTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(Open(WritePages("seventeen.tif", 17)));
    // Making the frame the active window lets the setFocus calls take effect, so
    // QApplication::focusWidget(), which Key sends to, is set.
    QApplication::setActiveWindow(Frame());
    Window()->setFocus();
    Settle();
  }
  QLineEdit* Entry() const { return Frame()->pageIndicator()->entry(); }
  QString Zoom() const { return Frame()->pageIndicator()->zoom()->text(); }
  // Rounds the view's own zoom to a whole percent, e.g. 45.6 gives "46%", the text the indicator
  // is expected to show.
  QString PercentNow() const {
    return QStringLiteral("%1%").arg(std::llround(State().zoomPercent));
  }
  // A key to whatever has the focus, as the keyboard sends it.
  static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  const QString& text = {}) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
  }
  // Runs a nested event loop for `ms` milliseconds so that timers, such as the one ending the
  // entry's error colour, can fire.
  static void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }
  static void Type(const QString& text) {
    // Each character goes as its upper-cased code, which matches Qt's key codes for letters and
    // digits, with the character itself as the text; e.g. '1' is sent as Qt::Key_1 with text "1".
    for (const QChar c : text) Key(static_cast<Qt::Key>(c.toUpper().unicode()), {}, QString(c));
  }
  // Ctrl+G on the page, then `text` and Enter in the entry.
  void GoTo(const QString& text) {
    Window()->setFocus();
    Key(Qt::Key_G, Qt::ControlModifier);
    // Without the focus moving to the entry, the typed digits would go to the page window.
    ASSERT_TRUE(Entry()->hasFocus());
    Type(text);
    Key(Qt::Key_Return);
  }
};

TEST_F(PageIndicatorTest, ShowsThePageAndZoomAfterEveryChange) {
  EXPECT_EQ(Entry()->text(), QStringLiteral("1 / 17"));
  EXPECT_EQ(Zoom(), PercentNow());
  // Each row is an action and the page text expected after it; the zoom is checked after every row
  // against the view's own percent.
  const struct {
    const char* what;
    std::function<void(PageIndicatorTest&)> act;
    const char* page;
  } steps[] = {
      {"Next", [](PageIndicatorTest& t) { t.Click(ID_PAGE_NEXT); }, "2 / 17"},
      {"Last", [](PageIndicatorTest& t) { t.Click(ID_PAGE_LAST); }, "17 / 17"},
      {"Page Up", [](PageIndicatorTest&) { Key(Qt::Key_PageUp); }, "16 / 17"},
      {"Zoom In", [](PageIndicatorTest& t) { t.Click(ID_ZOOM_IN); }, "16 / 17"},
      {"Ctrl+1", [](PageIndicatorTest&) { Key(Qt::Key_1, Qt::ControlModifier); }, "16 / 17"},
      {"resize",
       [](PageIndicatorTest& t) {
         // A resize can change the zoom without changing the page, so only the zoom text can lag
         // behind here.
         t.Frame()->resize(700, 900);
         t.Settle();
       },
       "16 / 17"},
      {"First", [](PageIndicatorTest& t) { t.Click(ID_PAGE_FIRST); }, "1 / 17"},
      {"a file dropped",
       [](PageIndicatorTest& t) {
         // The dropped 4-page file replaces the open one, so the count changes as well as the
         // page.
         t.Frame()->DragAcceptFiles(true);
         QMimeData data;
         data.setUrls({QUrl::fromLocalFile(QString::fromStdString(WritePages("drop.tif", 4)))});
         QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
         QApplication::sendEvent(t.Frame(), &enter);
         QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
         QApplication::sendEvent(t.Frame(), &drop);
         t.Settle();
       },
       "1 / 4"},
  };
  for (const auto& step : steps) {
    step.act(*this);
    EXPECT_EQ(Entry()->text(), QString::fromLatin1(step.page)) << step.what;
    EXPECT_EQ(Zoom(), PercentNow()) << step.what;
  }
  // Actual size shows exactly 100%.
  Window()->setFocus();
  Key(Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(Zoom(), QStringLiteral("100%"));
}

TEST_F(PageIndicatorTest, ANumberAndEnterGoStraightToThatPageAndGiveThePageTheFocus) {
  GoTo(QStringLiteral("12"));
  // The typed number counts from 1 and the view's page counts from 0, so "12" is page 11.
  EXPECT_EQ(State().page, 11u);
  EXPECT_EQ(Entry()->text(), QStringLiteral("12 / 17"));
  EXPECT_TRUE(Window()->hasFocus());
  // Ctrl+L does what Ctrl+G does; the text is selected, so typing replaces it.
  Key(Qt::Key_L, Qt::ControlModifier);
  ASSERT_TRUE(Entry()->hasFocus());
  EXPECT_EQ(Entry()->selectedText(), QStringLiteral("12 / 17"));
  // Surrounding spaces are allowed: " 3 " is page index 2. Keypad Enter is accepted as well as
  // Return.
  Type(QStringLiteral(" 3 "));
  Key(Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(State().page, 2u);
  // Escape gives the focus back with nothing changed.
  Key(Qt::Key_G, Qt::ControlModifier);
  Type(QStringLiteral("9"));
  Key(Qt::Key_Escape);
  EXPECT_TRUE(Window()->hasFocus());
  EXPECT_EQ(State().page, 2u);
  // The entry is restored from the view, so the abandoned "9" is gone.
  EXPECT_EQ(Entry()->text(), QStringLiteral("3 / 17"));
}

TEST_F(PageIndicatorTest, ABadNumberChangesNothingAndShowsTheEntryInErrorForAMoment) {
  // Moving to page index 1 first means a bad number that moved to any other page would show.
  Click(ID_PAGE_NEXT);
  const QColor normalText = Entry()->palette().color(QPalette::Text);
  // Zero, one past the last page, a negative, letters, a fraction and a number too big for 64
  // bits.
  for (const char* typed : {"0", "18", "-3", "abc", "2.5", "99999999999999999999"}) {
    SCOPED_TRACE(typed);
    GoTo(QString::fromLatin1(typed));
    EXPECT_EQ(State().page, 1u);
    // A bad number opens no message box; it is shown only by the entry's colour.
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(Entry()->hasFocus());
    EXPECT_EQ(Entry()->text(), QString::fromLatin1(typed));
    EXPECT_NE(Entry()->palette().color(QPalette::Text), normalText);
    Key(Qt::Key_Escape);  // gives up at once
    EXPECT_EQ(Entry()->palette().color(QPalette::Text), normalText);
  }
  // Left alone, a moment later the entry shows the page again, selected for
  // another try.
  GoTo(QStringLiteral("40"));
  // Long enough for the error display to end by itself.
  Wait(1200);
  EXPECT_EQ(Entry()->palette().color(QPalette::Text), normalText);
  EXPECT_EQ(Entry()->text(), QStringLiteral("2 / 17"));
  EXPECT_EQ(Entry()->selectedText(), QStringLiteral("2 / 17"));
  EXPECT_TRUE(Entry()->hasFocus());
  EXPECT_EQ(State().page, 1u);
}

TEST_F(PageIndicatorTest, SitsRightOfTheButtonsWithoutChangingTheBand) {
  QWidget* indicator = Frame()->pageIndicator();
  QToolBar* bar = Frame()->toolBar().widget();
  EXPECT_EQ(indicator->parentWidget(), Frame()->reBar().widget());
  EXPECT_GE(indicator->x(), bar->x() + bar->width());
  // The band is as tall as the toolbar in it makes it.
  EXPECT_EQ(Frame()->reBar().widget()->height(), bar->height() + 4);
  // The indicator is not one of the toolbar's actions, so the count stays at the buttons alone.
  EXPECT_EQ(bar->actions().size(), 8);
}

// TypedPage takes 1-based text and gives a 0-based page, or nothing when out of 1..count or
// malformed. "5 / 17", the entry's own text, reads back as its page; a leading '+' is refused;
// 4294967297 is 2^32 + 1 and is refused, not wrapped to 1.
TEST(PageIndicatorText, TypedPagesAndShownTexts) {
  const struct {
    const char* typed;
    std::optional<std::uint32_t> page;
  } cases[] = {{"1", 0u},
               {"17", 16u},
               {" 5 ", 4u},
               {"5 / 17", 4u},
               {"007", 6u},
               {"0", std::nullopt},
               {"18", std::nullopt},
               {"", std::nullopt},
               {"+3", std::nullopt},
               {"3a", std::nullopt},
               {"/", std::nullopt},
               {"4294967297", std::nullopt}};
  for (const auto& c : cases) {
    EXPECT_EQ(TypedPage(QString::fromLatin1(c.typed), 17), c.page) << c.typed;
  }
  // A state that is not ready gives empty texts for both.
  ViewState state;
  EXPECT_EQ(PageText(state), QString());
  EXPECT_EQ(ZoomText(state), QString());
  state.ready = true;
  state.pageCount = 1000;
  state.page = 499;
  // Page 499 shows as "500"; 45.6 rounds up to "46%".
  state.zoomPercent = 45.6;
  EXPECT_EQ(PageText(state), QStringLiteral("500 / 1000"));
  EXPECT_EQ(ZoomText(state), QStringLiteral("46%"));
}

}  // namespace
}  // namespace tavik
