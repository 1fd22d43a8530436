// The Qt view window against the platform window contract: client area and bars
// laid out at once, paint messages only for invalid content, and user actions on
// the bars turned into scroll requests while the thumb shows only the viewer's value.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include "platform/qt_window/qt_view_window.h"
#include "platform/qt_window/view_scroll_bar.h"
#include "tests/shell/recording_target.h"

namespace tavik {
namespace {

using testing::RecordingTarget;
using testing::ScrollMessage;

// A shown bar takes this many pixels from the client width or height, so the tests compare client
// sizes against it.
int BarExtent(const QWidget& w) {
  return w.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// Each test gets a fresh 400 by 300 window whose size, paint and scroll messages go to a
// RecordingTarget for checking.
class ViewWindow : public ::testing::Test {
 protected:
  // The target is attached before show so the first show's size and paint messages reach it; the
  // paint test counts that first paint.
  void SetUp() override {
    window.SetMessageTarget(&target);
    window.resize(400, 300);
    window.show();
    QApplication::processEvents();
  }
  RECT Client() const {
    RECT r{};
    window.GetClientRect(&r);
    return r;
  }
  // Gives a bar the state a zoomed page's layout gives it: range 0..display,
  // page = client extent, position pos.
  void SetBar(int bar, std::int32_t display, std::uint32_t page, std::int32_t pos) {
    // nMin stays 0 from value-initialisation, so the range runs 0..display. SetScrollInfo comes
    // before ShowScrollBar, so the bar is never shown with stale values.
    SCROLLINFO info{};
    info.cbSize = kScrollInfoSize;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = display;
    info.nPage = page;
    info.nPos = pos;
    window.SetScrollInfo(bar, info, true);
    window.ShowScrollBar(bar, true);
    QApplication::processEvents();
  }
  // Fills a style option from the bar's current state so the style returns the same rectangle the
  // bar paints; its centre is where the synthetic mouse events land.
  QPoint SubControlCentre(QScrollBar* bar, QStyle::SubControl control) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    // Horizontal bars need this state flag as well as the orientation for the style to lay out the
    // sub-controls across.
    if (bar->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, control, bar).center();
  }
  // The button is always LeftButton; buttons is LeftButton while pressed and NoButton on release.
  static void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
  }

  // The window holds a pointer to target, set in SetUp.
  QtViewWindow window;
  RecordingTarget target;
};

TEST_F(ViewWindow, ShowingAndHidingBarsChangesTheClientAreaBeforeReturning) {
  const int extent = BarExtent(window);
  ASSERT_EQ(Client().right, 400);
  ASSERT_EQ(Client().bottom, 300);
  // Each change must be visible to the view from inside its size message.
  std::vector<RECT> seenInSize;
  // Records the client rectangle from inside each size message, proving the layout is already done
  // when the view is told.
  target.onSize = [&](std::int32_t, std::int32_t) { seenInSize.push_back(Client()); };
  target.sizes.clear();

  window.ShowScrollBar(SB_VERT, true);
  EXPECT_EQ(Client().right, 400 - extent);
  window.ShowScrollBar(SB_HORZ, true);
  EXPECT_EQ(Client().bottom, 300 - extent);
  window.ShowScrollBar(SB_HORZ, true);  // no change: no message
  window.ShowScrollBar(SB_VERT, false);
  window.ShowScrollBar(SB_HORZ, false);

  // Five calls give four messages, because the repeated horizontal show changes nothing.
  const std::vector<RecordingTarget::Size> expected = {
      {400 - extent, 300}, {400 - extent, 300 - extent}, {400, 300 - extent}, {400, 300}};
  EXPECT_EQ(target.sizes, expected);
  ASSERT_EQ(seenInSize.size(), 4u);
  EXPECT_EQ(seenInSize[1].bottom, 300 - extent);
  // The canvas ends at the full client size once both bars are hidden again.
  EXPECT_EQ(window.Canvas().width(), 400);
  EXPECT_EQ(window.Canvas().height(), 300);
}

TEST_F(ViewWindow, ARealResizeSendsTheSizeMessageAndResizesTheCanvas) {
  window.ShowScrollBar(SB_VERT, true);
  target.sizes.clear();
  window.resize(500, 350);
  QApplication::processEvents();
  // One resize with the vertical bar shown gives exactly one size message, already excluding the
  // bar: 500 - extent by 350.
  ASSERT_EQ(target.sizes.size(), 1u);
  EXPECT_EQ(target.sizes[0], (RecordingTarget::Size{500 - BarExtent(window), 350}));
  EXPECT_EQ(window.Canvas().width(), 500 - BarExtent(window));
  EXPECT_EQ(window.Canvas().height(), 350);
}

TEST_F(ViewWindow, PaintsAreAskedForInvalidContentOnlyNeverForTheViewsOwnDrawing) {
  EXPECT_EQ(target.paints, 1);  // first show

  // The view draws and presents: the window repaints from the canvas alone.
  window.Canvas().row(0)[0] = 0xFF123456u;
  window.Present();
  window.clientArea()->repaint();
  EXPECT_EQ(target.paints, 1);

  window.resize(420, 310);
  QApplication::processEvents();
  window.clientArea()->repaint();
  // A resize leaves content invalid, so the next repaint asks the view once.
  EXPECT_EQ(target.paints, 2);

  // A layout that draws after changing the client area leaves nothing invalid.
  target.onSize = [&](std::int32_t, std::int32_t) {};
  window.ShowScrollBar(SB_VERT, true);
  window.Present();
  // The bar shrank the client area, but Present afterwards covered it, so the count stays at 2.
  window.clientArea()->repaint();
  EXPECT_EQ(target.paints, 2);
}

TEST_F(ViewWindow, ThePresentedCanvasIsWhatTheClientAreaShows) {
  for (std::int32_t y = 0; y < window.Canvas().height(); ++y)
    std::fill_n(window.Canvas().row(y), window.Canvas().width(), 0xFF2040A0u);
  window.Present();
  const QImage shown = window.clientArea()->grab().toImage();
  // Only the RGB bits are compared; pixel 399, 299 is the last one of the 400 by 300 client area.
  EXPECT_EQ(shown.pixel(10, 10) & 0xFFFFFFu, 0x2040A0u);
  EXPECT_EQ(shown.pixel(399, 299) & 0xFFFFFFu, 0x2040A0u);
}

TEST_F(ViewWindow, BarsShowTheViewersRangePageAndPosition) {
  SetBar(SB_VERT, 1000, 300, 120);
  ViewScrollBar* bar = window.scrollBar(SB_VERT);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 1000 - 299);  // the last position shows the range's last page
  EXPECT_EQ(bar->pageStep(), 300);
  EXPECT_EQ(bar->value(), 120);
  // SetScrollPos returns the previous position, 120, and moves the thumb to the new one.
  EXPECT_EQ(window.SetScrollPos(SB_VERT, 200, true), 120);
  EXPECT_EQ(bar->value(), 200);
}

TEST_F(ViewWindow, BarActionsBecomeScrollRequestsAndTheThumbStaysWhereTheViewerPutIt) {
  SetBar(SB_HORZ, 2000, 400, 500);
  SetBar(SB_VERT, 2000, 300, 500);
  // Horizontal bars map to LEFT and RIGHT codes, vertical ones to UP and DOWN.
  struct Case {
    int bar;
    QAbstractSlider::SliderAction action;
    std::vector<ScrollMessage> expected;
  };
  // Step and page actions send one message; jumps to either end also send ENDSCROLL.
  const Case cases[] = {
      {SB_HORZ, QAbstractSlider::SliderSingleStepSub, {{SB_HORZ, SB_LINELEFT, 0}}},
      {SB_HORZ, QAbstractSlider::SliderSingleStepAdd, {{SB_HORZ, SB_LINERIGHT, 0}}},
      {SB_VERT, QAbstractSlider::SliderSingleStepSub, {{SB_VERT, SB_LINEUP, 0}}},
      {SB_VERT, QAbstractSlider::SliderSingleStepAdd, {{SB_VERT, SB_LINEDOWN, 0}}},
      {SB_VERT, QAbstractSlider::SliderPageStepSub, {{SB_VERT, SB_PAGEUP, 0}}},
      {SB_VERT, QAbstractSlider::SliderPageStepAdd, {{SB_VERT, SB_PAGEDOWN, 0}}},
      {SB_VERT,
       QAbstractSlider::SliderToMinimum,
       {{SB_VERT, SB_TOP, 0}, {SB_VERT, SB_ENDSCROLL, 0}}},
      {SB_HORZ,
       QAbstractSlider::SliderToMaximum,
       {{SB_HORZ, SB_RIGHT, 0}, {SB_HORZ, SB_ENDSCROLL, 0}}},
  };
  for (const Case& c : cases) {
    target.scrolls.clear();
    ViewScrollBar* bar = window.scrollBar(c.bar);
    bar->triggerAction(c.action);
    EXPECT_EQ(target.scrolls, c.expected) << "action " << c.action;
    // The target never calls SetScrollPos here, so the thumb stays at 500 after each request.
    EXPECT_EQ(bar->value(), 500) << "action " << c.action;
    EXPECT_EQ(bar->sliderPosition(), 500) << "action " << c.action;
  }
}

TEST_F(ViewWindow, ArrowClickIsALineStepEndedByEndScroll) {
  SetBar(SB_VERT, 2000, 300, 500);
  ViewScrollBar* bar = window.scrollBar(SB_VERT);
  const QPoint arrow = SubControlCentre(bar, QStyle::SC_ScrollBarAddLine);
  target.scrolls.clear();
  // The press gives LINEDOWN and the release gives ENDSCROLL.
  Mouse(bar, QEvent::MouseButtonPress, arrow, Qt::LeftButton);
  Mouse(bar, QEvent::MouseButtonRelease, arrow, Qt::NoButton);
  const std::vector<ScrollMessage> expected = {{SB_VERT, SB_LINEDOWN, 0},
                                               {SB_VERT, SB_ENDSCROLL, 0}};
  EXPECT_EQ(target.scrolls, expected);
  EXPECT_EQ(bar->value(), 500);
}

TEST_F(ViewWindow, DraggingTracksLivePositionsThenReportsThePositionAndEnds) {
  // A range of ten million makes a 30 to 60 pixel drag cover positions far above 0xFFFF.
  SetBar(SB_VERT, 10000000, 300, 0);
  ViewScrollBar* bar = window.scrollBar(SB_VERT);
  // The viewer follows the thumb, as a zoomed page does.
  target.onScroll = [&](const ScrollMessage& m) {
    // Only tracking positions are applied, the way a zoomed page follows the thumb.
    if (m.code == SB_THUMBTRACK) window.SetScrollPos(SB_VERT, m.pos, true);
  };
  const QPoint thumb = SubControlCentre(bar, QStyle::SC_ScrollBarSlider);
  Mouse(bar, QEvent::MouseButtonPress, thumb, Qt::LeftButton);
  Mouse(bar, QEvent::MouseMove, thumb + QPoint(0, 30), Qt::LeftButton);
  Mouse(bar, QEvent::MouseMove, thumb + QPoint(0, 60), Qt::LeftButton);
  Mouse(bar, QEvent::MouseButtonRelease, thumb + QPoint(0, 60), Qt::NoButton);

  ASSERT_GE(target.scrolls.size(), 4u);
  const auto n = target.scrolls.size();
  // Every message before the last two is THUMBTRACK.
  for (std::size_t i = 0; i + 2 < n; ++i) EXPECT_EQ(target.scrolls[i].code, SB_THUMBTRACK);
  // The last tracking position is the one THUMBPOSITION must repeat.
  const std::int32_t last = target.scrolls[n - 3].pos;
  EXPECT_GT(target.scrolls[0].pos, 0);
  EXPECT_GT(last, target.scrolls[0].pos);
  // Positions beyond 16 bits arrive whole.
  EXPECT_GT(last, 0xFFFF);
  EXPECT_EQ(target.scrolls[n - 2], (ScrollMessage{SB_VERT, SB_THUMBPOSITION, last}));
  EXPECT_EQ(target.scrolls[n - 1], (ScrollMessage{SB_VERT, SB_ENDSCROLL, 0}));
  // The thumb ends where the viewer last set it during tracking.
  EXPECT_EQ(bar->value(), last);
}

TEST_F(ViewWindow, ADragTheViewerRefusesLeavesTheThumbInPlace) {
  SetBar(SB_HORZ, 2000, 400, 300);
  ViewScrollBar* bar = window.scrollBar(SB_HORZ);
  const QPoint thumb = SubControlCentre(bar, QStyle::SC_ScrollBarSlider);
  Mouse(bar, QEvent::MouseButtonPress, thumb, Qt::LeftButton);
  Mouse(bar, QEvent::MouseMove, thumb + QPoint(50, 0), Qt::LeftButton);
  // The drag still sends tracking requests; with no viewer reply the thumb does not move from 300.
  EXPECT_FALSE(target.scrolls.empty());
  EXPECT_EQ(bar->sliderPosition(), 300);
  Mouse(bar, QEvent::MouseButtonRelease, thumb + QPoint(50, 0), Qt::NoButton);
  EXPECT_EQ(bar->value(), 300);
}

TEST_F(ViewWindow, WheelOverABarIsLineStepsAndOverTheClientAreaNothing) {
  SetBar(SB_VERT, 2000, 300, 500);
  ViewScrollBar* bar = window.scrollBar(SB_VERT);
  auto wheel = [](QWidget* w, int delta) {
    const QPointF at(5, 5);
    // The notch goes in the angle delta; the pixel delta is empty.
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
  };
  target.scrolls.clear();
  wheel(bar, -120);  // one notch toward the user
  const int lines = QApplication::wheelScrollLines();
  // One notch toward the user, -120, gives wheelScrollLines line steps plus one ENDSCROLL.
  ASSERT_EQ(target.scrolls.size(), static_cast<std::size_t>(lines) + 1);
  for (int i = 0; i < lines; ++i)
    EXPECT_EQ(target.scrolls[static_cast<std::size_t>(i)].code, SB_LINEDOWN);
  EXPECT_EQ(target.scrolls.back().code, SB_ENDSCROLL);
  EXPECT_EQ(bar->value(), 500);

  target.scrolls.clear();
  // The client area passes the wheel on as nothing, in either direction.
  wheel(window.clientArea(), 120);
  EXPECT_TRUE(target.scrolls.empty());
}

}  // namespace
}  // namespace tavik
