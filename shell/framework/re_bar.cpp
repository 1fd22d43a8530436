/*
 * CReBar::Create makes one Band under the frame and hands it to the frame's AddTopBand, and AddBar
 * and AddWidget then put controls into it. The band lays out a gripper first, then the controls in
 * the order they were added, then a stretch that keeps them packed to the left. A right click
 * anywhere on the band opens the frame's system menu. Create must come first: until it succeeds,
 * both adds return false.
 */
#include "shell/framework/re_bar.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolBar>

#include "shell/framework/frame_wnd.h"
#include "shell/framework/tool_bar.h"

namespace tavik::afx {
namespace {

// The band's handle, drawn as the style draws a toolbar's.
class Gripper final : public QWidget {
 public:
  using QWidget::QWidget;
  // Square, one handle extent each way, so the band's row makes room for it.
  QSize sizeHint() const override {
    const int extent = style()->pixelMetric(QStyle::PM_ToolBarHandleExtent, nullptr, this);
    return {extent, extent};
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    // Marked horizontal so the handle is drawn for a bar that runs left to right.
    option.state |= QStyle::State_Horizontal;
    style()->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &option, &painter, this);
  }
};

class Band final : public QWidget {
 public:
  explicit Band(CFrameWnd* frame) : QWidget(frame), frame_(frame) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    row->addWidget(new Gripper(this));
    // The stretch stays last: Add inserts before it, so with the gripper and the stretch (count 2)
    // the first control goes in at index 1.
    row->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }
  void Add(QWidget* bar) {
    // The layout is the one the constructor made.
    auto* row = static_cast<QHBoxLayout*>(layout());
    row->insertWidget(row->count() - 1, bar);
  }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    frame_->ShowSystemMenu(event->globalPos());
    event->accept();
  }

 private:
  CFrameWnd* frame_;
};

}  // namespace

CReBar::~CReBar() {
  // band_ is null once the parent has deleted the band, and deleting null does nothing.
  delete band_.data();
}

bool CReBar::Create(CFrameWnd* parent, unsigned id) {
  // A second Create on the same object returns false.
  if (parent == nullptr || band_) return false;
  auto* band = new Band(parent);
  band->setObjectName(QStringLiteral("rebar-%1").arg(id));
  band_ = band;
  parent->AddTopBand(band);
  return true;
}

bool CReBar::AddBar(CToolBar* bar) {
  if (!band_ || bar == nullptr || bar->widget() == nullptr) return false;
  static_cast<Band*>(band_.data())->Add(bar->widget());
  return true;
}

bool CReBar::AddWidget(QWidget* widget) {
  if (!band_ || widget == nullptr) return false;
  static_cast<Band*>(band_.data())->Add(widget);
  return true;
}

}  // namespace tavik::afx
