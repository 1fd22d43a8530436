// The thumbnails pane: hidden on a first start, F9 shows it with the active
// page highlighted, a click on a thumbnail goes to its page, the negative view
// reaches the thumbnails, and whether it is shown is remembered.
#include "shell/thumbnail_pane.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>

#include "tests/shell/shell_fixture.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

using testing::ShellTest;

constexpr QRgb kPageRed = 0xFFFF0000u;
constexpr QRgb kPageCyan = 0xFF00FFFFu;  // red inverted

class Pane : public ShellTest {
 protected:
  // Ten red pages.
  std::string Write() {
    const std::string path = testing::TempPath("ten.tif");
    EXPECT_TRUE(testing::WriteTiff(
        path, std::vector<testing::PageSpec>(
                  10, testing::PageSpec{
                          .width = 40,
                          .height = 60,
                          .kind = testing::PageKind::Rgb8,
                          .pixel = [](std::uint32_t, std::uint32_t) { return 0xFFFF0000u; }})));
    return path;
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(Window(), &press);
    Settle();
  }
  ThumbnailPane& PaneOf() { return *Frame()->thumbnailPane(); }
  // The colour at the middle of row `row`'s thumbnail, once it came (0 when
  // none came within five seconds).
  QRgb ThumbnailMiddle(int row, QRgb wanted) {
    QElapsedTimer clock;
    clock.start();
    QRgb seen = 0;
    while (clock.elapsed() < 5000) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      const QIcon icon = PaneOf().item(row)->icon();
      if (icon.isNull()) continue;
      const QImage image = icon.pixmap(ThumbnailPane::kBox).toImage();
      seen = image.pixel(image.width() / 2, image.height() / 2);
      if (seen == wanted) break;
    }
    return seen;
  }
  // The size of row `row`'s thumbnail within its box: its opaque pixels
  // across the box's bottom row and down its middle column, once it is turned
  // as `turned` says (within five seconds).
  QSize ShownSize(int row, bool turned = false) {
    QElapsedTimer clock;
    clock.start();
    QSize size;
    while (clock.elapsed() < 5000) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      const QImage shown = PaneOf().item(row)->icon().pixmap(ThumbnailPane::kBox).toImage();
      if (shown.isNull()) continue;
      size = QSize(0, 0);
      for (int i = 0; i < ThumbnailPane::kBox; ++i) {
        size.rwidth() += qAlpha(shown.pixel(i, ThumbnailPane::kBox - 1)) > 0 ? 1 : 0;
        size.rheight() += qAlpha(shown.pixel(ThumbnailPane::kBox / 2, i)) > 0 ? 1 : 0;
      }
      if ((size.width() > size.height()) == turned) break;
    }
    return size;
  }
};

TEST_F(Pane, ShowsHighlightsGoesToAPageAndIsRemembered) {
  const std::string path = Write();
  ASSERT_TRUE(Open(path));
  ASSERT_NE(Frame()->thumbnailPane(), nullptr);
  EXPECT_TRUE(PaneOf().isHidden());  // a first start
  const std::int32_t fullWidth = State().clientWidth;

  Key(Qt::Key_F9);
  ASSERT_TRUE(PaneOf().isVisible());
  EXPECT_LT(State().clientWidth, fullWidth);  // the page's client area gave way
  ASSERT_EQ(PaneOf().count(), 10);
  EXPECT_EQ(PaneOf().currentRow(), 0);
  EXPECT_EQ(PaneOf().item(4)->text(), QStringLiteral("5"));
  EXPECT_EQ(ThumbnailMiddle(0, kPageRed), kPageRed);
  // In the page's proportions: two thirds as wide as tall.
  EXPECT_EQ(ShownSize(0), QSize(ThumbnailPane::kBox * 2 / 3, ThumbnailPane::kBox));

  // A click on the fifth thumbnail: page 5, highlighted.
  PaneOf().scrollToItem(PaneOf().item(4));
  Settle();
  const QPoint at = PaneOf().visualItemRect(PaneOf().item(4)).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, PaneOf().viewport()->mapToGlobal(at),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, PaneOf().viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(PaneOf().viewport(), &press);
  QApplication::sendEvent(PaneOf().viewport(), &release);
  Settle();
  EXPECT_EQ(State().page, 4u);
  EXPECT_EQ(PaneOf().currentRow(), 4);
  // Page Down on the page moves the highlight along.
  Key(Qt::Key_PageDown);
  EXPECT_EQ(PaneOf().currentRow(), 5);

  // The negative view, its key pressed in the pane, reaches the page and the thumbnails.
  QKeyEvent ctrlI(QEvent::KeyPress, Qt::Key_I, Qt::ControlModifier);
  QApplication::sendEvent(&PaneOf(), &ctrlI);
  Settle();
  EXPECT_TRUE(State().negative);
  EXPECT_EQ(ThumbnailMiddle(5, kPageCyan), kPageCyan);
  // A quarter turn of the page turns its thumbnail.
  Key(Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(ShownSize(5, true), QSize(ThumbnailPane::kBox, ThumbnailPane::kBox * 2 / 3));

  // The next start shows the pane; F9 hides it again, for the start after too.
  TearDownShell();
  SetUpShell();
  ASSERT_TRUE(Open(path));
  EXPECT_FALSE(PaneOf().isHidden());
  Key(Qt::Key_F9);
  EXPECT_TRUE(PaneOf().isHidden());
  TearDownShell();
  SetUpShell();
  ASSERT_TRUE(Open(path));
  EXPECT_TRUE(PaneOf().isHidden());
}

}  // namespace
}  // namespace tavik
