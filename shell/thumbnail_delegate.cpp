#include "shell/thumbnail_delegate.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>

namespace tavik {

void ThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  // The box is laid out whether or not its thumbnail came yet, so the number
  // stays where it is; the style draws no picture in it.
  item.features |= QStyleOptionViewItem::HasDecoration;
  item.decorationSize = box_;
  item.icon = QIcon();
  const QWidget* widget = item.widget;
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
  const QImage thumbnail = index.data(kThumbnailRole).value<QImage>();
  if (thumbnail.isNull()) return;
  const QRect box = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &item, widget);
  painter->drawImage(box.topLeft(), thumbnail);
}

}  // namespace tavik
