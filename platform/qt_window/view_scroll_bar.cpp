#include "platform/qt_window/view_scroll_bar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/window/win_types.h"

namespace tavik {
ViewScrollBar::ViewScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {
  setFocusPolicy(Qt::NoFocus);
  // actionTriggered comes after the slider moved its position but before the value
  // is taken over, so the viewer's answer can be put back in time.
  connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { OnAction(action); });
  connect(this, &QAbstractSlider::sliderMoved, this, [this](int value) { OnSliderMoved(value); });
  connect(this, &QAbstractSlider::sliderReleased, this, [this] { OnSliderReleased(); });
}

// Windows scroll bars end at max - (page - 1): the thumb covers a page of the range.
void ViewScrollBar::SetViewerState(std::int32_t minPos, std::int32_t maxPos, std::uint32_t page,
                                   std::int32_t pos) {
  min_ = minPos;
  max_ = maxPos;
  page_ = page;
  pos_ = pos;
  ShowViewerState();
}

void ViewScrollBar::ShowViewerState() {
  const std::int64_t pageSpan = page_ > 0 ? std::int64_t{page_} - 1 : 0;
  const std::int64_t last = std::max<std::int64_t>(std::int64_t{max_} - pageSpan, min_);
  const QSignalBlocker blocker(this);
  setRange(min_, static_cast<int>(last));
  setPageStep(static_cast<int>(std::min<std::int64_t>(page_, std::numeric_limits<int>::max())));
  setSliderPosition(pos_);
  setValue(pos_);
}

void ViewScrollBar::Send(std::uint32_t code, std::int32_t pos) {
  if (request_) request_(code, pos);
}

void ViewScrollBar::OnAction(int action) {
  switch (action) {
    case SliderSingleStepSub:
      Send(SB_LINEUP, 0);
      steppedSincePress_ = true;
      break;
    case SliderSingleStepAdd:
      Send(SB_LINEDOWN, 0);
      steppedSincePress_ = true;
      break;
    case SliderPageStepSub:
      Send(SB_PAGEUP, 0);
      steppedSincePress_ = true;
      break;
    case SliderPageStepAdd:
      Send(SB_PAGEDOWN, 0);
      steppedSincePress_ = true;
      break;
    case SliderToMinimum:
      Send(SB_TOP, 0);
      Send(SB_ENDSCROLL, 0);
      break;
    case SliderToMaximum:
      Send(SB_BOTTOM, 0);
      Send(SB_ENDSCROLL, 0);
      break;
    case SliderMove:
      // Dragging is reported through sliderMoved; a jump without a drag (the bar's
      // "Scroll here") is a thumb placed at a position.
      if (!isSliderDown()) {
        const std::int32_t pos = sliderPosition();
        Send(SB_THUMBPOSITION, pos);
        Send(SB_ENDSCROLL, 0);
      }
      break;
    default:
      break;
  }
  // QAbstractSlider takes over sliderPosition() as its value after this signal.
  ShowViewerState();
}

void ViewScrollBar::OnSliderMoved(int position) {
  trackPos_ = position;
  Send(SB_THUMBTRACK, position);
  ShowViewerState();
}

void ViewScrollBar::OnSliderReleased() {
  Send(SB_THUMBPOSITION, trackPos_);
  Send(SB_ENDSCROLL, 0);
  ShowViewerState();
}

void ViewScrollBar::mousePressEvent(QMouseEvent* event) {
  steppedSincePress_ = false;
  trackPos_ = pos_;
  QScrollBar::mousePressEvent(event);
}

void ViewScrollBar::mouseReleaseEvent(QMouseEvent* event) {
  QScrollBar::mouseReleaseEvent(event);
  // An arrow or trough press ends its run of steps, as the thumb's release does.
  if (steppedSincePress_) {
    steppedSincePress_ = false;
    Send(SB_ENDSCROLL, 0);
  }
}

// A wheel over a bar moves by lines, the system's number of lines per notch.
void ViewScrollBar::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  const int notches =
      wheelNotches_.Add(std::abs(delta.y()) >= std::abs(delta.x()) ? delta.y() : delta.x());
  const int lines = std::abs(notches) * QApplication::wheelScrollLines();
  // Turning the wheel away from the user (positive delta) scrolls toward the start.
  const std::uint32_t code = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
  for (int i = 0; i < lines; ++i) Send(code, 0);
  if (lines > 0) Send(SB_ENDSCROLL, 0);
  event->accept();
}

}  // namespace tavik
