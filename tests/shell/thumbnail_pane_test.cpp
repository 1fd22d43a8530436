// The thumbnails pane: hidden on a first start, F9 shows it with the active
// page highlighted, a click on a thumbnail goes to its page, the negative view
// reaches the thumbnails, and whether it is shown is remembered; a page that
// cannot be read shows a placeholder and its problem is told once.
#include "shell/thumbnail_pane.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>

#include "res/resource_ids.h"
#include "shell/thumbnail_delegate.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/damaged_tiff.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

using testing::ShellTest;

constexpr QRgb kPageRed = 0xFFFF0000u;
constexpr QRgb kPageCyan = 0xFF00FFFFu;  // red inverted
constexpr QRgb kPlaceholderGrey = 0xFFC0C0C0u;

class Pane : public ShellTest {
 protected:
  // Red pages, ten unless told.
  std::string Write(const std::string& name = "ten.tif", std::size_t pages = 10,
                    std::uint16_t compression = 1) {
    const std::string path = testing::TempPath(name);
    EXPECT_TRUE(testing::WriteTiff(
        path, std::vector<testing::PageSpec>(
                  pages, testing::PageSpec{
                             .width = 40,
                             .height = 60,
                             .kind = testing::PageKind::Rgb8,
                             .compression = compression,
                             .pixel = [](std::uint32_t, std::uint32_t) { return 0xFFFF0000u; }})));
    return path;
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(Window(), &press);
    Settle();
  }
  ThumbnailPane& PaneOf() { return *Frame()->thumbnailPane(); }
  // What row `row` shows above its number (null while nothing).
  QImage ShownImage(int row) {
    return PaneOf().item(row)->data(ThumbnailDelegate::kThumbnailRole).value<QImage>();
  }
  void ScrollPaneTo(int row) {
    PaneOf().scrollToItem(PaneOf().item(row));
    Settle();
  }
  // Row `row` shows the placeholder of a page that cannot be read, once made
  // (within five seconds): grey off its cross.
  bool PlaceholderShown(int row) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      const QImage image = ShownImage(row);
      if (image.isNull()) continue;
      if (image.pixel(image.width() / 4, image.height() / 2) == kPlaceholderGrey) return true;
    }
    return false;
  }
  // The colour at the middle of row `row`'s thumbnail, once it came (0 when
  // none came within five seconds).
  QRgb ThumbnailMiddle(int row, QRgb wanted) {
    QElapsedTimer clock;
    clock.start();
    QRgb seen = 0;
    while (clock.elapsed() < 5000) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      const QImage image = ShownImage(row);
      if (image.isNull()) continue;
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
      const QImage shown = ShownImage(row);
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
  // And drawn in the pane: its row on screen holds the whole red thumbnail.
  {
    const QImage drawn = PaneOf().viewport()->grab().toImage();
    const QRect row = PaneOf().visualItemRect(PaneOf().item(0));
    int red = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
      for (int x = row.left(); x <= row.right(); ++x)
        red += drawn.valid(x, y) && drawn.pixel(x, y) == kPageRed ? 1 : 0;
    EXPECT_EQ(red, ThumbnailPane::kBox * 2 / 3 * ThumbnailPane::kBox);
  }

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
  // A page turned to while the pane was hidden is highlighted when it shows again.
  Key(Qt::Key_F9);
  Key(Qt::Key_PageDown);
  Key(Qt::Key_F9);
  EXPECT_EQ(PaneOf().currentRow(), 6);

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

// Thirty pages, the thirteenth's data overwritten. Its thumbnail's problem is
// told as the page's own, once while the file stays as read: not when the
// thumbnail is made again, nor when the page itself is shown; a reload reads
// the file anew and tells it again, whether the page or the pane meets it.
TEST_F(Pane, TellsAPageThatCannotBeReadOnce) {
  // LZW: the overwritten data does not decode.
  const std::string path = Write("one-damaged.tif", 30, 5);
  constexpr int kDamaged = 12;
  ASSERT_TRUE(testing::DamagePageData(path, kDamaged));
  ASSERT_TRUE(Open(path));
  if (PaneOf().isHidden()) Key(Qt::Key_F9);
  ASSERT_TRUE(PaneOf().isVisible());
  ASSERT_EQ(PaneOf().count(), 30);
  EXPECT_TRUE(boxes.empty());

  ScrollPaneTo(kDamaged);
  ASSERT_TRUE(PlaceholderShown(kDamaged));
  ASSERT_EQ(boxes.size(), 1u);
  const QString told = boxes[0].text;
  EXPECT_TRUE(told.contains(QStringLiteral("page 13"))) << told.toStdString();

  // Scrolled away, its thumbnail goes; made again (inverted now), it is the
  // placeholder again, told no more.
  ScrollPaneTo(29);
  EXPECT_TRUE(ShownImage(kDamaged).isNull());
  Key(Qt::Key_I, Qt::ControlModifier);
  ScrollPaneTo(kDamaged);
  ASSERT_TRUE(PlaceholderShown(kDamaged));
  EXPECT_EQ(boxes.size(), 1u);

  // The page itself meets the same problem: told already.
  View()->GoToPage(kDamaged);
  Settle();
  EXPECT_EQ(State().page, static_cast<std::uint32_t>(kDamaged));
  EXPECT_EQ(boxes.size(), 1u);

  // Read anew on that page: the page tells it first, as before, and the
  // thumbnail made again does not.
  Key(Qt::Key_F5);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, told);
  ASSERT_TRUE(PlaceholderShown(kDamaged));
  EXPECT_EQ(boxes.size(), 2u);

  // Read anew on the first page: the thumbnail tells it.
  View()->GoToPage(0);
  Key(Qt::Key_F5);
  EXPECT_EQ(boxes.size(), 2u);
  ScrollPaneTo(kDamaged);
  ASSERT_TRUE(PlaceholderShown(kDamaged));
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[2].text, told);

  Key(Qt::Key_F9);  // as a first start leaves it
}

}  // namespace
}  // namespace tavik
