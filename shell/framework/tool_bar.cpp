/*
 * CreateEx makes a fixed, icon-only QToolBar under the frame and registers this object with the
 * frame. LoadToolBar then fills that bar from a resource, cutting one image for each nonzero id
 * from a horizontal strip, so it returns false until CreateEx has succeeded. Each button sends its
 * id to the frame, and OnUpdateCmdUI sets each button's enabled state. The destructor unregisters
 * from the frame and deletes the bar only when the bar still exists.
 */
#include "shell/framework/tool_bar.h"

#include <QEvent>
#include <QPixmap>
#include <QToolButton>

#include "res/icon_resource.h"
#include "res/toolbar_resource.h"
#include "shell/framework/cmd_target.h"
#include "shell/framework/frame_wnd.h"

namespace tavik::afx {
namespace {

// Buttons are this many pixels larger than their images in both directions.
constexpr int kButtonMargin = 7;

// Swallows tooltip requests: the bar shows no tooltips.
class NoToolTips final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning true drops the event, so no tooltip or status prompt appears.
    if (event->type() == QEvent::ToolTip || event->type() == QEvent::StatusTip) return true;
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

CToolBar::~CToolBar() {
  if (frame_ != nullptr) frame_->RemoveControlBar(this);
  delete bar_.data();  // when its parent has not deleted it already
}

bool CToolBar::CreateEx(CFrameWnd* parent, unsigned id) {
  if (parent == nullptr || bar_) return false;
  bar_ = new QToolBar(parent);
  bar_->setObjectName(QStringLiteral("toolbar-%1").arg(id));
  bar_->setMovable(false);
  bar_->setFloatable(false);
  bar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // Parented to the bar, the filter is deleted with it.
  bar_->installEventFilter(new NoToolTips(bar_));
  frame_ = parent;
  frame_->AddControlBar(this);
  return true;
}

bool CToolBar::LoadToolBar(unsigned resourceId) {
  const ToolbarResource* resource = LoadToolbarResource(resourceId);
  if (!bar_ || resource == nullptr) return false;
  const QPixmap strip = QPixmap::fromImage(LoadPngResource(
      QString::fromUtf8(resource->bitmap.data(), static_cast<qsizetype>(resource->bitmap.size()))));
  if (strip.isNull()) return false;
  const int imageWidth = resource->imageWidth;    // strip pixels
  const int imageHeight = resource->imageHeight;  // strip pixels
  bar_->setIconSize(QSize(imageWidth, imageHeight));
  auto* filter = new NoToolTips(bar_);
  // Counts buttons only, not separators: for items {10, 0, 11} with 16-pixel images, 10 takes x 0
  // and 11 takes x 16.
  int image = 0;
  for (const unsigned id : resource->items) {
    // items_ keeps separators as 0, while buttons_ gets only the actions.
    items_.push_back(id);
    if (id == 0) {
      bar_->addSeparator();
      continue;
    }
    const QIcon icon(strip.copy(image * imageWidth, 0, imageWidth, imageHeight));
    ++image;
    QAction* action = bar_->addAction(icon, QString());
    action->setData(id);
    // Relies on frame_, which CreateEx sets before any button exists.
    QObject::connect(action, &QAction::triggered, bar_, [this, id] { frame_->SendCommand(id); });
    if (QWidget* button = bar_->widgetForAction(action)) {
      button->setObjectName(QStringLiteral("command-%1").arg(id));
      // For 16 by 15 images this gives a 23 by 22 button.
      button->setFixedSize(imageWidth + kButtonMargin, imageHeight + kButtonMargin);
      button->setToolTip(QString());
      button->installEventFilter(filter);
    }
    buttons_.push_back(action);
  }
  return true;
}

QAction* CToolBar::actionFor(unsigned id) const {
  for (QAction* action : buttons_) {
    // The first button with that id wins; null when no button has it.
    if (action->data().toUInt() == id) return action;
  }
  return nullptr;
}

void CToolBar::OnUpdateCmdUI(CCmdTarget* target, bool disableIfNoHandler) {
  for (QAction* action : buttons_) {
    // Each update carries the button's id and a callback that sets that action's enabled state.
    CCmdUI ui(action->data().toUInt(), [action](bool on) { action->setEnabled(on); });
    ui.DoUpdate(target, disableIfNoHandler);
  }
}

}  // namespace tavik::afx
