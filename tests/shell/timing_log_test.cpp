// The timing lines the benchmarks read: off unless the logging rules ask for
// them; then one line per page change, written once the new page is drawn
// (not while it is still being decoded behind), and one line when the pane's
// rows in view all show their thumbnails, each with the monotonic clock.
#include "shell/timing_log.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QRegularExpression>
#include <mutex>
#include <string>
#include <vector>

#include "shell/thumbnail_delegate.h"
#include "shell/thumbnail_pane.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

using testing::ShellTest;

// What a timing line said, and what the window showed when it was written.
struct Line {
  std::string category;
  QString text;
  bool pageLoaded = false;  // for a view line: the page drawn, not pending
  bool rowsShown = false;   // for a pane line: every row it names has its thumbnail
};

class TimingLog : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    current_ = this;
    QLoggingCategory::setFilterRules(
        QStringLiteral("tavikview.view.debug=true\ntavikview.pane.debug=true"));
    previous_ = qInstallMessageHandler(&TimingLog::Catch);
  }
  void TearDown() override {
    qInstallMessageHandler(previous_);
    QLoggingCategory::setFilterRules(QString());
    current_ = nullptr;
    ShellTest::TearDown();
  }

  void Key(Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(Window(), &press);
    Settle();
  }
  // The lines of `category` so far.
  std::vector<Line> Of(const std::string& category) const {
    std::vector<Line> of;
    for (const Line& line : lines_)
      if (line.category == category) of.push_back(line);
    return of;
  }
  // Waits at most five seconds for a line of `category`.
  bool AwaitLine(const std::string& category) {
    QElapsedTimer clock;
    clock.start();
    while (Of(category).empty() && clock.elapsed() < 5000)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    return !Of(category).empty();
  }

  std::vector<Line> lines_;

 private:
  static void Catch(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::string category = context.category != nullptr ? context.category : "";
    if (current_ == nullptr || category.rfind("tavikview.", 0) != 0) {
      if (previous_) previous_(type, context, text);
      return;
    }
    Line line{category, text};
    if (CTavikViewView* view = current_->View()) line.pageLoaded = view->PageLoaded();
    static const QRegularExpression rows(QStringLiteral("^rows (\\d+)-(\\d+) of"));
    if (const auto match = rows.match(text); match.hasMatch()) {
      ThumbnailPane& pane = *current_->Frame()->thumbnailPane();
      line.rowsShown = true;
      for (int row = match.captured(1).toInt(); row <= match.captured(2).toInt(); ++row)
        line.rowsShown =
            line.rowsShown && !pane.item(row - 1)->data(ThumbnailDelegate::kThumbnailRole).isNull();
    }
    current_->lines_.push_back(line);
  }

  static inline TimingLog* current_ = nullptr;
  static inline QtMessageHandler previous_ = nullptr;
};

TEST(TimingLogRules, AreOffUnlessAskedFor) {
  EXPECT_FALSE(lcViewTiming().isDebugEnabled());
  EXPECT_FALSE(lcPaneTiming().isDebugEnabled());
}

TEST_F(TimingLog, TellsEachPageChangeDrawnAndThePaneRowsMade) {
  const std::string path = testing::TempPath("timing.tif");
  ASSERT_TRUE(testing::WriteTiff(
      path, std::vector<testing::PageSpec>(
                6, testing::PageSpec{.width = 300,
                                     .height = 400,
                                     .kind = testing::PageKind::Rgb8,
                                     .compression = 5,
                                     .pixel = [](std::uint32_t x, std::uint32_t y) {
                                       return 0xFF000000u | ((x ^ y) & 0xFFu);
                                     }})));
  const double before = MonotonicMs();
  ASSERT_TRUE(Open(path));
  ASSERT_TRUE(AwaitLine("tavikview.view"));

  // Page 1, then each Page Down: one line per page, once it is drawn, with a
  // time on the monotonic clock.
  Key(Qt::Key_PageDown);
  Key(Qt::Key_PageDown);
  Window()->Invalidate();  // a repaint of the same page tells nothing
  Settle();
  const std::vector<Line> view = Of("tavikview.view");
  ASSERT_EQ(view.size(), 3u);
  static const QRegularExpression drawn(QStringLiteral("^page (\\d+) drawn t=([\\d.]+)$"));
  for (std::size_t i = 0; i < view.size(); ++i) {
    SCOPED_TRACE(view[i].text.toStdString());
    const auto match = drawn.match(view[i].text);
    ASSERT_TRUE(match.hasMatch());
    EXPECT_EQ(match.captured(1).toUInt(), i + 1);
    EXPECT_GE(match.captured(2).toDouble(), before);
    EXPECT_LE(match.captured(2).toDouble(), MonotonicMs());
    EXPECT_TRUE(view[i].pageLoaded);
  }

  // F9: one line once the rows in view show their thumbnails.
  EXPECT_TRUE(Of("tavikview.pane").empty());
  Key(Qt::Key_F9);
  ASSERT_TRUE(AwaitLine("tavikview.pane"));
  const Line pane = Of("tavikview.pane").front();
  EXPECT_TRUE(QRegularExpression(
                  QStringLiteral("^rows \\d-\\d of 6 made, [\\d.]+ ms since shown t=[\\d.]+$"))
                  .match(pane.text)
                  .hasMatch())
      << pane.text.toStdString();
  EXPECT_TRUE(pane.rowsShown);
  Settle();
  EXPECT_EQ(Of("tavikview.pane").size(), 1u);
  Key(Qt::Key_F9);  // the pane hidden again, as the next test expects a first start
}

}  // namespace
}  // namespace tavik
