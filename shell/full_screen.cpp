#include "shell/full_screen.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace tavik {
namespace {

// The pointer within this many window pixels of the screen's top shows the band.
constexpr int kTopEdge = 2;

}  // namespace

FullScreen::FullScreen(QWidget& frame, QWidget& band, QWidget& page)
    : QObject(&frame), frame_(frame), band_(&band), page_(&page) {
  page.installEventFilter(this);
  band.installEventFilter(this);
  focusWatch_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this] {
    if (!active_ || !band_) return;
    ShowBand(FocusInBand() || band_->underMouse());
  });
}

FullScreen::~FullScreen() {
  QObject::disconnect(focusWatch_);
}

void FullScreen::Toggle() {
  if (active_) {
    Leave();
  } else {
    Enter();
  }
}

void FullScreen::Enter() {
  if (active_) return;
  active_ = true;
  wasMaximized_ = frame_.isMaximized();
  // Moves over the page come without a button held too, so the top edge is seen.
  if (page_) page_->setMouseTracking(true);
  ShowBand(FocusInBand());
  frame_.showFullScreen();
}

void FullScreen::Leave() {
  if (!active_) return;
  active_ = false;
  if (page_) page_->setMouseTracking(false);
  if (band_) band_->show();
  if (wasMaximized_) {
    frame_.showMaximized();
  } else {
    frame_.showNormal();
  }
}

void FullScreen::ShowBand(bool show) {
  if (band_ && band_->isVisibleTo(&frame_) != show) band_->setVisible(show);
}

bool FullScreen::FocusInBand() const {
  const QWidget* focus = QApplication::focusWidget();
  return band_ && focus != nullptr && band_->isAncestorOf(focus);
}

bool FullScreen::eventFilter(QObject* watched, QEvent* event) {
  if (active_) {
    if (watched == page_ && event->type() == QEvent::MouseMove) {
      const auto* move = static_cast<QMouseEvent*>(event);
      const QPoint onFrame = page_->mapTo(&frame_, move->position().toPoint());
      // Over the page below the top edge, the pointer has left the band (which
      // may never have seen it enter, having come up under a resting pointer).
      ShowBand(onFrame.y() < kTopEdge || FocusInBand());
    } else if (watched == band_ && event->type() == QEvent::Leave) {
      if (!FocusInBand()) ShowBand(false);
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tavik
