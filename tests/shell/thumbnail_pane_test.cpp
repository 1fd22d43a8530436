// The thumbnails pane: hidden on a first start, F9 shows it with the active
// page highlighted, a click on a thumbnail goes to its page, the negative view
// reaches the thumbnails, and whether it is shown is remembered.
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>

#include "shell/thumbnail_pane.h"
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
                  10, testing::PageSpec{.width = 40,
                                        .height = 60,
                                        .kind = testing::PageKind::Rgb8,
                                        .pixel = [](std::uint32_t, std::uint32_t) {
                                          return 0xFFFF0000u;
                                        }})));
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
  // In the page's proportions: taller than wide.
  const QSize shown = PaneOf().item(0)->icon().availableSizes().value(0);
  EXPECT_EQ(shown.height(), ThumbnailPane::kBox);
  EXPECT_EQ(shown.width(), ThumbnailPane::kBox * 2 / 3);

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

  // The negative view reaches the thumbnails.
  Key(Qt::Key_I, Qt::ControlModifier);
  EXPECT_TRUE(State().negative);
  EXPECT_EQ(ThumbnailMiddle(5, kPageCyan), kPageCyan);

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
