// The view inside the main window: the toolbar commands' enable rule, zoom with
// the real scroll bars, scrolling, resizing, a second file, drops, and a file
// that cannot be shown.
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/qt_window/view_scroll_bar.h"
#include "res/resource_ids.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

using testing::ShellTest;

constexpr unsigned kPageCommands[] = {ID_PAGE_FIRST, ID_PAGE_PREV, ID_PAGE_NEXT, ID_PAGE_LAST};

std::string WritePages(const std::string& name, int pages, std::uint32_t width = 850,
                       std::uint32_t height = 1100) {
  std::vector<testing::PageSpec> pageSpecs(static_cast<std::size_t>(pages));
  for (auto& pageSpec : pageSpecs) {
    pageSpec.width = width;
    pageSpec.height = height;
  }
  const std::string path = testing::TempPath(name);
  EXPECT_TRUE(testing::WriteTiff(path, pageSpecs));
  return path;
}

class ViewTest : public ShellTest {};

TEST_F(ViewTest, PageCommandsFollowTheEnableRuleBeforeAndAfterLoading) {
  struct Step {
    const char* what;
    std::function<void(ViewTest&)> act;
    std::vector<bool> enabled;  // First, Previous, Next, Last
  };
  // With no file loaded the viewer is not ready: the update handlers leave the
  // commands alone and, having handlers, they are enabled.
  ASSERT_TRUE(Open(""));
  const std::string onePage = WritePages("one.tif", 1, 40, 30);
  const std::string fivePages = WritePages("five.tif", 5, 40, 30);
  const Step steps[] = {
      {"nothing loaded", [](ViewTest&) {}, {true, true, true, true}},
      {"one page",
       [&](ViewTest& t) { ASSERT_TRUE(t.Open(onePage)); },
       {false, false, false, false}},
      {"five pages, first",
       [&](ViewTest& t) { ASSERT_TRUE(t.Open(fivePages)); },
       {false, false, true, true}},
      {"five pages, second", [](ViewTest& t) { t.Click(ID_PAGE_NEXT); }, {true, true, true, true}},
      {"five pages, last", [](ViewTest& t) { t.Click(ID_PAGE_LAST); }, {true, true, false, false}},
      {"five pages, fourth", [](ViewTest& t) { t.Click(ID_PAGE_PREV); }, {true, true, true, true}},
      {"five pages, first again",
       [](ViewTest& t) { t.Click(ID_PAGE_FIRST); },
       {false, false, true, true}},
  };
  for (const Step& step : steps) {
    step.act(*this);
    std::vector<bool> enabled;
    for (unsigned id : kPageCommands) enabled.push_back(Enabled(id));
    EXPECT_EQ(enabled, step.enabled) << step.what;
    EXPECT_TRUE(Enabled(ID_ZOOM_IN)) << step.what;
    EXPECT_TRUE(Enabled(ID_ZOOM_OUT)) << step.what;
  }
  EXPECT_EQ(State().page, 0u);
}

TEST_F(ViewTest, PageButtonsMoveThroughTheFile) {
  ASSERT_TRUE(Open(WritePages("pages.tif", 5, 40, 30)));
  Click(ID_PAGE_NEXT);
  Click(ID_PAGE_NEXT);
  EXPECT_EQ(State().page, 2u);
  Click(ID_PAGE_LAST);
  EXPECT_EQ(State().page, 4u);
  Click(ID_PAGE_PREV);
  EXPECT_EQ(State().page, 3u);
  Click(ID_PAGE_FIRST);
  EXPECT_EQ(State().page, 0u);
}

TEST_F(ViewTest, ZoomShowsAndHidesTheRealScrollBarsAsTheClientAreaShrinksAndGrows) {
  ASSERT_TRUE(Open(WritePages("zoom.tif", 1)));
  const int extent = Window()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const RECT fitted = Client();
  ASSERT_FALSE(Window()->scrollBar(SB_VERT)->isVisible());
  ASSERT_FALSE(Window()->scrollBar(SB_HORZ)->isVisible());

  // Fitted to the height; one step in makes the page taller than the window.
  Click(ID_ZOOM_IN);
  EXPECT_TRUE(Window()->scrollBar(SB_VERT)->isVisible());
  EXPECT_EQ(Client().right, fitted.right - extent);
  EXPECT_TRUE(State().vBarShown);

  // Further in, the page is wider than the window too.
  for (int i = 0; i < 6 && !State().hBarShown; ++i) Click(ID_ZOOM_IN);
  EXPECT_TRUE(Window()->scrollBar(SB_HORZ)->isVisible());
  EXPECT_EQ(Client().bottom, fitted.bottom - extent);
  EXPECT_EQ(Window()->Canvas().width(), Client().right);
  EXPECT_EQ(Window()->Canvas().height(), Client().bottom);

  // Back out until the page fits again: both bars go and the client area grows back.
  for (int i = 0; i < 20 && (State().vBarShown || State().hBarShown); ++i) Click(ID_ZOOM_OUT);
  EXPECT_FALSE(Window()->scrollBar(SB_VERT)->isVisible());
  EXPECT_FALSE(Window()->scrollBar(SB_HORZ)->isVisible());
  EXPECT_EQ(Client().right, fitted.right);
  EXPECT_EQ(Client().bottom, fitted.bottom);
}

TEST_F(ViewTest, ALineStepAndAThumbDragMoveThePage) {
  // A page with a dark top half, so moving it shows in the pixels.
  testing::PageSpec pageSpec{.width = 850, .height = 1100};
  pageSpec.pixel = [](std::uint32_t, std::uint32_t y) {
    return y < 550 ? 0xFF000000u : 0xFFFFFFFFu;
  };
  const std::string path = testing::TempPath("scroll.tif");
  ASSERT_TRUE(testing::WriteTiff(path, {pageSpec}));
  ASSERT_TRUE(Open(path));
  for (int i = 0; i < 4; ++i) Click(ID_ZOOM_IN);
  ViewScrollBar* bar = Window()->scrollBar(SB_VERT);
  ASSERT_TRUE(bar->isVisible());
  ASSERT_EQ(State().scrollY, 0);
  const int darkRowsBefore = [&] {
    int rows = 0;
    const std::int32_t x = State().originX + State().displayWidth / 2;
    for (std::int32_t y = 0; y < Window()->Canvas().height(); ++y)
      rows += Window()->Canvas().pixel(x, y) == 0xFF000000u;
    return rows;
  }();

  // Line step down: the page moves up by one line.
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(State().scrollY, -30);
  // The thumb is the number of page pixels above the client area.
  auto thumb = [&] { return std::abs(State().originY + State().scrollY); };
  const int thumbAfterStep = thumb();
  EXPECT_EQ(bar->value(), thumbAfterStep);

  // Dragging the thumb down moves the page with it, live.
  const QRect handle = [&] {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider,
                                        bar);
  }();
  auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, bar->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(bar, &event);
  };
  mouse(QEvent::MouseButtonPress, handle.center(), Qt::LeftButton);
  mouse(QEvent::MouseMove, handle.center() + QPoint(0, 40), Qt::LeftButton);
  const std::int32_t whileDragging = State().scrollY;
  EXPECT_LT(whileDragging, -30);
  mouse(QEvent::MouseButtonRelease, handle.center() + QPoint(0, 40), Qt::NoButton);
  Settle();
  EXPECT_EQ(State().scrollY, whileDragging);
  EXPECT_EQ(bar->value(), thumb());
  EXPECT_GT(bar->value(), thumbAfterStep);

  int darkRowsAfter = 0;
  const std::int32_t x = State().originX + State().displayWidth / 2;
  for (std::int32_t y = 0; y < Window()->Canvas().height(); ++y)
    darkRowsAfter += Window()->Canvas().pixel(x, y) == 0xFF000000u;
  EXPECT_LT(darkRowsAfter, darkRowsBefore);
}

// Portrait, landscape and square pages in one file: each is shown in the
// window with its own proportions, fitted and zoomed alike.
TEST_F(ViewTest, PagesOfDifferentShapesAreEachShownUndistorted) {
  struct Shape {
    std::uint32_t width, height;
    Argb colour;
  };
  const Shape shapes[] = {
      {1200, 1600, 0xFFC03020u}, {1600, 600, 0xFF2040C0u}, {1000, 1000, 0xFF30A040u}};
  std::vector<testing::PageSpec> pages;
  for (const Shape& shape : shapes) {
    pages.push_back({.width = shape.width,
                     .height = shape.height,
                     .kind = testing::PageKind::Rgb8,
                     .compression = 5,
                     .pixel = [c = shape.colour](std::uint32_t, std::uint32_t) { return c; }});
  }
  const std::string path = testing::TempPath("shapes.tif");
  ASSERT_TRUE(testing::WriteTiff(path, pages));
  ASSERT_TRUE(Open(path));
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    const ViewState v = State();
    const Shape& shape = shapes[v.page];
    const std::int64_t skew =
        std::int64_t{v.displayWidth} * shape.height - std::int64_t{v.displayHeight} * shape.width;
    EXPECT_LE(std::abs(skew), std::int64_t{shape.width} + shape.height)
        << v.displayWidth << "x" << v.displayHeight;
    // The page's colour where the rectangle is, white beside it when there is room.
    const Framebuffer& canvas = Window()->Canvas();
    const std::int32_t left = v.originX + v.scrollX;
    const std::int32_t top = v.originY + v.scrollY;
    const std::int32_t midX = std::clamp(left + v.displayWidth / 2, 0, canvas.width() - 1);
    const std::int32_t midY = std::clamp(top + v.displayHeight / 2, 0, canvas.height() - 1);
    EXPECT_EQ(canvas.pixel(midX, midY), shape.colour);
    if (top > 1) {
      EXPECT_EQ(canvas.pixel(midX, top - 1), kOpaqueWhite);
    }
    if (left > 1) {
      EXPECT_EQ(canvas.pixel(left - 1, midY), kOpaqueWhite);
    }
  };
  check("portrait, fitted");
  Click(ID_PAGE_NEXT);
  check("landscape, fitted");
  Click(ID_PAGE_NEXT);
  check("square, fitted");
  Click(ID_ZOOM_IN);
  check("square, zoomed");
  Click(ID_PAGE_PREV);
  check("landscape, zoomed");
  Click(ID_PAGE_FIRST);
  check("portrait, zoomed");
}

TEST_F(ViewTest, AFrameResizeRefitsAFittedPageAndReLaysAZoomedOne) {
  ASSERT_TRUE(Open(WritePages("resize.tif", 1)));
  Frame()->resize(900, 800);
  Settle();
  // Fitted: the page takes the client height again and is centred across.
  EXPECT_EQ(State().displayHeight, Client().bottom);
  EXPECT_EQ(State().originX, (Client().right - State().displayWidth) / 2);
  EXPECT_FALSE(State().zoomed);

  // A refit keeps the zoom percent of the first fit, so it takes a few steps in
  // before the page is taller than the window.
  for (int i = 0; i < 10 && !State().vBarShown; ++i) Click(ID_ZOOM_IN);
  ASSERT_TRUE(State().vBarShown);
  const std::int32_t zoomedHeight = State().displayHeight;
  const double percent = State().zoomPercent;
  // Taller than the zoomed page: the bar goes, the zoom stays, the page is centred.
  Frame()->resize(900, zoomedHeight + 200);
  Settle();
  EXPECT_FALSE(State().vBarShown);
  EXPECT_FALSE(Window()->scrollBar(SB_VERT)->isVisible());
  EXPECT_EQ(State().zoomPercent, percent);
  EXPECT_EQ(State().displayHeight, zoomedHeight);
  EXPECT_EQ(State().originY, (Client().bottom - zoomedHeight) / 2);
  // Smaller again: the bar comes back.
  Frame()->resize(900, 500);
  Settle();
  EXPECT_TRUE(Window()->scrollBar(SB_VERT)->isVisible());
  EXPECT_EQ(State().displayHeight, zoomedHeight);
}

TEST_F(ViewTest, ASecondFileReplacesTheViewerWhileDocumentAndViewStay) {
  const std::string first = WritePages("first.tif", 3, 40, 30);
  const std::string second = WritePages("second.tif", 5, 60, 20);
  ASSERT_TRUE(Open(first));
  CTavikViewDoc* document = Doc();
  CTavikViewView* view = View();
  CMainFrame* frame = Frame();
  Click(ID_PAGE_NEXT);
  ASSERT_EQ(State().page, 1u);

  ASSERT_TRUE(Open(second));
  EXPECT_EQ(Doc(), document);
  EXPECT_EQ(View(), view);
  EXPECT_EQ(Frame(), frame);
  EXPECT_EQ(document->m_strPath, second);
  EXPECT_EQ(State().path, second);
  EXPECT_EQ(State().pageCount, 5u);
  EXPECT_EQ(State().page, 0u);
  EXPECT_FALSE(document->IsModified());
  EXPECT_EQ(Frame()->windowTitle().toStdString(),
            std::filesystem::path(second).filename().string() + " - Tavik View");
}

TEST_F(ViewTest, DroppedLocalFilesOpenOneAfterTheOtherAndTheLastStays) {
  const std::string first = WritePages("drop-a.tif", 2, 40, 30);
  const std::string second = WritePages("drop-b.tif", 4, 40, 30);
  ASSERT_TRUE(Open(first));
  Frame()->DragAcceptFiles(true);
  std::vector<std::string> opened;
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(second)),
                QUrl(QStringLiteral("https://example.org/remote.tif")),
                QUrl::fromLocalFile(QString::fromStdString(first)),
                QUrl::fromLocalFile(QString::fromStdString(second))});
  // The drag enters first: Qt hands the drop to the widget that accepted the entry.
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Frame(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Frame(), &drop);
  Settle();
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(Doc()->m_strPath, second);
  EXPECT_EQ(State().pageCount, 4u);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ViewTest, AMissingFileShowsAWhitePageAndTellsTheUserOnce) {
  const std::string missing = testing::TempPath("no-such-file.tif");
  ASSERT_TRUE(Open(missing));
  ASSERT_NE(View(), nullptr);
  const Framebuffer& canvas = Window()->Canvas();
  ASSERT_GT(canvas.width(), 0);
  auto allWhite = [&] {
    for (std::int32_t y = 0; y < canvas.height(); ++y)
      for (std::int32_t x = 0; x < canvas.width(); ++x)
        if (canvas.pixel(x, y) != kOpaqueWhite) return false;
    return true;
  };
  EXPECT_TRUE(allWhite());

  // More paints, commands and a resize bring no second message.
  Window()->Invalidate();
  Click(ID_PAGE_NEXT);
  Click(ID_ZOOM_IN);
  Frame()->resize(700, 500);
  Settle();

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].owner, Frame());
  EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("no-such-file.tif")))
      << boxes[0].text.toStdString();
  EXPECT_EQ(State().pageCount, 0u);
  EXPECT_TRUE(allWhite());
}

TEST_F(ViewTest, AFileThatIsNotATiffIsReportedWithItsName) {
  const std::string path = testing::TempPath("not-an-image.tif");
  {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("plain text, not an image", f);
    std::fclose(f);
  }
  ASSERT_TRUE(Open(path));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("not-an-image.tif")));
}

TEST_F(ViewTest, ShowableFilesBringNoMessage) {
  ASSERT_TRUE(Open(WritePages("fine.tif", 2, 40, 30)));
  Click(ID_PAGE_NEXT);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace tavik
