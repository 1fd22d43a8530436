// The application's one message box, shown for real: owned by and centred on the
// main window, gathering what is told while it is open.
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>
#include <fstream>

#include "tests/shell/shell_fixture.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

// The shell with the standard box instead of the fixture's catcher.
class MessageBoxTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    catcher_ = afx::SetMessageBoxFunction(nullptr);
  }
  void TearDown() override {
    for (QMessageBox* open : Boxes()) open->close();
    Settle();
    afx::SetMessageBoxFunction(std::move(catcher_));
    ShellTest::TearDown();
  }
  static QList<QMessageBox*> Boxes() {
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) boxes << box;
    }
    return boxes;
  }
  static std::string NotAnImage(const std::string& name) {
    const std::string path = testing::TempPath(name);
    std::ofstream(path) << "not an image";
    return path;
  }
  void Drop(const std::vector<std::string>& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& file : files) urls << QUrl::fromLocalFile(QString::fromStdString(file));
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Frame(), &enter);
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Frame(), &drop);
    Settle();
  }

 private:
  afx::MessageBoxFunction catcher_;
};

// Two bad files and a good one dropped at once: one box, over the main window,
// naming both bad files; the good file's page is shown.
TEST_F(MessageBoxTest, ADropOfTwoBadFilesAndAGoodOneGivesOneBoxOverTheWindow) {
  const std::string good = testing::TempPath("good.tif");
  ASSERT_TRUE(testing::WriteTiff(good, {{.width = 40, .height = 30}}));
  ASSERT_TRUE(Open(good));
  Frame()->DragAcceptFiles(true);
  const std::string bad1 = NotAnImage("bad-one.tif");
  const std::string bad2 = testing::TempPath("bad-two.tif");  // does not exist
  Drop({bad1, bad2, good});

  const QList<QMessageBox*> shown = Boxes();
  ASSERT_EQ(shown.size(), 1);
  QMessageBox* box = shown[0];
  EXPECT_EQ(box->parentWidget(), Frame());
  EXPECT_EQ(box->windowModality(), Qt::WindowModal);
  const QStringList lines = box->text().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 2) << box->text().toStdString();
  EXPECT_TRUE(lines[0].startsWith(QString::fromStdString(bad1))) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith(QString::fromStdString(bad2))) << lines[1].toStdString();
  // Centred on the main window.
  const QPoint offset = box->frameGeometry().center() - Frame()->frameGeometry().center();
  EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
  // The last file, the good one, is the one shown.
  EXPECT_EQ(Doc()->m_strPath, good);
  EXPECT_EQ(State().pageCount, 1u);
}

// What goes wrong while the box is open is added to it, once; no second box.
TEST_F(MessageBoxTest, ProblemsWhileTheBoxIsOpenAreAddedToIt) {
  const std::string bad1 = NotAnImage("first-bad.tif");
  ASSERT_TRUE(Open(bad1));
  ASSERT_EQ(Boxes().size(), 1);
  const std::string bad2 = NotAnImage("second-bad.tif");
  ASSERT_TRUE(Open(bad2));
  ASSERT_TRUE(Open(bad2));  // the same problem again adds nothing
  const QList<QMessageBox*> shown = Boxes();
  ASSERT_EQ(shown.size(), 1);
  const QStringList lines = shown[0]->text().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 2) << shown[0]->text().toStdString();
  EXPECT_TRUE(lines[1].startsWith(QString::fromStdString(bad2)));

  // Once closed, the next problem has a box of its own.
  shown[0]->close();
  Settle();
  ASSERT_TRUE(Open(NotAnImage("third-bad.tif")));
  ASSERT_EQ(Boxes().size(), 1);
  EXPECT_EQ(Boxes()[0]->text().split(QLatin1Char('\n')).size(), 1);
}

// A file name is shown as it is, never read as markup.
TEST_F(MessageBoxTest, FileNamesAreShownAsPlainText) {
  ASSERT_TRUE(Open(NotAnImage("<b>bold</b>.tif")));
  ASSERT_EQ(Boxes().size(), 1);
  EXPECT_EQ(Boxes()[0]->textFormat(), Qt::PlainText);
  EXPECT_TRUE(Boxes()[0]->text().contains(QStringLiteral("<b>bold</b>.tif")));
}

}  // namespace
}  // namespace tavik
