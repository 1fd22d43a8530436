#include "platform/qt_window/qt_view_window.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "platform/qt_window/view_input.h"
#include "platform/qt_window/view_scroll_bar.h"

namespace tavik {

// The client area: shows the canvas, one canvas pixel on each device pixel.
class QtViewWindow::ClientArea final : public QWidget {
 public:
  explicit ClientArea(QtViewWindow* owner) : QWidget(owner), owner_(owner) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  // The pointer and the wheel over the page go to the window's input target.
  void mousePressEvent(QMouseEvent* event) override {
    if (ViewInput* input = owner_->input_) input->OnMouseDown(*event);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (ViewInput* input = owner_->input_) input->OnMouseMove(*event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (ViewInput* input = owner_->input_) input->OnMouseUp(*event);
  }
  void wheelEvent(QWheelEvent* event) override {
    if (ViewInput* input = owner_->input_) input->OnMouseWheel(*event);
    event->accept();
  }
  void contextMenuEvent(QContextMenuEvent* event) override {
    if (ViewInput* input = owner_->input_) input->OnContextMenu(event->globalPos());
    event->accept();
  }

  void paintEvent(QPaintEvent* /*event*/) override {
    owner_->BeforeClientPaint();
    const Framebuffer& canvas = owner_->canvas_;
    if (canvas.width() <= 0 || canvas.height() <= 0) return;
    // Wraps the canvas without copying; 0xAARRGGBB words are Format_RGB32's layout.
    // At the canvas's own pixel ratio the painter maps it pixel for pixel onto
    // the device, fractional ratios included, and clips it to the paint region.
    QImage image(reinterpret_cast<const uchar*>(canvas.data()), canvas.width(), canvas.height(),
                 static_cast<qsizetype>(canvas.stride() * sizeof(Argb)), QImage::Format_RGB32);
    image.setDevicePixelRatio(owner_->canvasRatio_);
    {
      QPainter painter(this);
      painter.drawImage(QPointF(0, 0), image);
    }
    owner_->AfterClientPaint();
  }

 private:
  QtViewWindow* owner_;
};

QtViewWindow::QtViewWindow(QWidget* parent)
    : QWidget(parent),
      client_(new ClientArea(this)),
      hbar_(new ViewScrollBar(Qt::Horizontal, this)),
      vbar_(new ViewScrollBar(Qt::Vertical, this)) {
  // Keys for the page come here; the bars and the client area take no focus.
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);  // the corner between two shown bars
  hbar_->hide();
  vbar_->hide();
  hbar_->SetRequestHandler([this](std::uint32_t code, std::int32_t pos) {
    if (target_ != nullptr) target_->OnHScroll(code, pos);
  });
  vbar_->SetRequestHandler([this](std::uint32_t code, std::int32_t pos) {
    if (target_ != nullptr) target_->OnVScroll(code, pos);
  });
}

QtViewWindow::~QtViewWindow() = default;

ViewScrollBar* QtViewWindow::scrollBar(int bar) const {
  if (bar == SB_HORZ) return hbar_;
  if (bar == SB_VERT) return vbar_;
  return nullptr;
}

QWidget* QtViewWindow::clientArea() const {
  return client_;
}

bool QtViewWindow::barShown(int bar) const {
  return bar == SB_VERT ? vbarShown_ : hbarShown_;
}

bool QtViewWindow::GetClientRect(RECT* rect) const {
  if (rect == nullptr) return false;
  *rect = RECT{0, 0, canvas_.width(), canvas_.height()};
  return true;
}

bool QtViewWindow::ShowScrollBar(int bar, bool show) {
  if (bar != SB_HORZ && bar != SB_VERT) return false;
  bool& shown = bar == SB_HORZ ? hbarShown_ : vbarShown_;
  if (shown != show) {
    shown = show;
    LayOut();
  }
  return true;
}

int QtViewWindow::SetScrollInfo(int bar, const SCROLLINFO& info, bool /*redraw*/) {
  ViewScrollBar* target = scrollBar(bar);
  if (target == nullptr) return 0;
  std::int32_t minPos = target->viewerMin();
  std::int32_t maxPos = target->viewerMax();
  std::uint32_t page = target->viewerPage();
  std::int32_t pos = target->viewerPos();
  if (info.fMask & SIF_RANGE) {
    minPos = info.nMin;
    maxPos = info.nMax;
  }
  if (info.fMask & SIF_PAGE) page = info.nPage;
  if (info.fMask & SIF_POS) pos = info.nPos;
  target->SetViewerState(minPos, maxPos, page, pos);
  return target->viewerPos();
}

bool QtViewWindow::SetScrollRange(int bar, std::int32_t minPos, std::int32_t maxPos,
                                  bool /*redraw*/) {
  ViewScrollBar* target = scrollBar(bar);
  if (target == nullptr) return false;
  target->SetViewerState(minPos, maxPos, target->viewerPage(), target->viewerPos());
  return true;
}

std::int32_t QtViewWindow::SetScrollPos(int bar, std::int32_t pos, bool /*redraw*/) {
  ViewScrollBar* target = scrollBar(bar);
  if (target == nullptr) return 0;
  const std::int32_t previous = target->viewerPos();
  target->SetViewerState(target->viewerMin(), target->viewerMax(), target->viewerPage(), pos);
  return previous;
}

void QtViewWindow::Present() {
  contentValid_ = true;
  // While answering a paint message the client area is painting already.
  if (!painting_) client_->update();
}

void QtViewWindow::Invalidate() {
  contentValid_ = false;
  client_->update();
}

void QtViewWindow::keyPressEvent(QKeyEvent* event) {
  if (input_ != nullptr && input_->OnKeyDown(*event)) {
    event->accept();
  } else {
    QWidget::keyPressEvent(event);  // ignored: the windows around get it
  }
}

void QtViewWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}

// The canvas keeps what the view drew while the window was hidden (the fit of a
// page opened before the first show): only a change of client size invalidates it.
void QtViewWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  LayOut();
}

bool QtViewWindow::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::ScreenChangeInternal) LayOut();
  return handled;
}

QSize QtViewWindow::DeviceSize(QSize logical) const {
  // As Qt scales a widget's rectangle to the device: each side rounded.
  return logical * devicePixelRatio();
}

void QtViewWindow::LayOut() {
  const int barExtent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const int outerWidth = width();    // window pixels
  const int outerHeight = height();  // window pixels
  const int clientWidth = std::max(outerWidth - (vbarShown_ ? barExtent : 0), 0);
  const int clientHeight = std::max(outerHeight - (hbarShown_ ? barExtent : 0), 0);

  client_->setGeometry(0, 0, clientWidth, clientHeight);
  hbar_->setGeometry(0, clientHeight, clientWidth, outerHeight - clientHeight);
  vbar_->setGeometry(clientWidth, 0, outerWidth - clientWidth, clientHeight);
  hbar_->setVisible(hbarShown_);
  vbar_->setVisible(vbarShown_);

  // The viewer measures and draws in device pixels: at a scale of 2 a page
  // shown at 100% puts one page pixel on each screen pixel.
  const QSize device = DeviceSize(QSize(clientWidth, clientHeight));
  canvasRatio_ = devicePixelRatio();
  if (device.width() == canvas_.width() && device.height() == canvas_.height()) return;
  canvas_.Resize(device.width(), device.height());
  contentValid_ = false;
  client_->update();
  if (target_ != nullptr) target_->OnSize(device.width(), device.height());
}

void QtViewWindow::BeforeClientPaint() {
  // A window moved to a screen of another pixel ratio keeps its logical size.
  if (DeviceSize(client_->size()) != QSize(canvas_.width(), canvas_.height()) ||
      devicePixelRatio() != canvasRatio_) {
    LayOut();
  }
  if (contentValid_ || target_ == nullptr) return;
  // Valid from here on whether or not the view draws: an unready view leaves white.
  contentValid_ = true;
  painting_ = true;
  target_->OnPaint();
  painting_ = false;
}

void QtViewWindow::AfterClientPaint() {
  if (!afterShownPaint_ || !contentValid_ || target_ == nullptr) return;
  const QWindow* handle = window()->windowHandle();
  if (handle == nullptr || !handle->isExposed()) return;
  // Taken out first: the handler may set another one.
  const std::function<void()> handler = std::exchange(afterShownPaint_, nullptr);
  handler();
}

}  // namespace tavik
