// One of the view window's own scroll bars. Its thumb shows only what the viewer
// set; every user action becomes a scroll request (SB_* code and position) handed
// to a callback, and the bar goes back to the viewer's value afterwards.
#pragma once

#include <QScrollBar>
#include <cstdint>
#include <functional>

#include "platform/qt_window/wheel_steps.h"

namespace tavik {

class ViewScrollBar final : public QScrollBar {
 public:
  using Request = std::function<void(std::uint32_t code, std::int32_t pos)>;

  ViewScrollBar(Qt::Orientation orientation, QWidget* parent);

  void SetRequestHandler(Request handler) { request_ = std::move(handler); }

  // The state the viewer set, in range units; the bar shows exactly this.
  void SetViewerState(std::int32_t minPos, std::int32_t maxPos, std::uint32_t page,
                      std::int32_t pos);
  std::int32_t viewerMin() const { return min_; }
  std::int32_t viewerMax() const { return max_; }
  std::uint32_t viewerPage() const { return page_; }
  std::int32_t viewerPos() const { return pos_; }

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void OnAction(int action);
  void OnSliderMoved(int position);
  void OnSliderReleased();
  void Send(std::uint32_t code, std::int32_t pos);
  // Puts the slider back on the viewer's position without emitting anything.
  void ShowViewerState();

  Request request_;
  std::int32_t min_ = 0;
  std::int32_t max_ = 0;
  std::uint32_t page_ = 0;
  std::int32_t pos_ = 0;
  std::int32_t trackPos_ = 0;       // last position sent while dragging
  bool steppedSincePress_ = false;  // an arrow or trough step ran during this press
  WheelSteps wheelNotches_{120};    // a notch of the wheel is 120
};

}  // namespace tavik
