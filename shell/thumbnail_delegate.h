// Draws a row of the thumbnails pane: the style's item (its highlight, focus
// and number) with the row's thumbnail drawn straight from its image above
// the number. The thumbnail is never made an icon: an icon's pixmaps (and
// the highlighted copies the style makes of them) would be kept in Qt's
// pixmap cache beside the pane's own, outside its budget.
#pragma once

#include <QStyledItemDelegate>

namespace tavik {

class ThumbnailDelegate final : public QStyledItemDelegate {
 public:
  // The item data role holding a row's thumbnail: a QImage of the box it is
  // drawn in, or none while the row has no thumbnail.
  static constexpr int kThumbnailRole = Qt::UserRole + 1;

  // `box`: the size of the box above each row's number, in the pane's pixels.
  ThumbnailDelegate(QSize box, QObject* parent) : QStyledItemDelegate(parent), box_(box) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  QSize box_;
};

}  // namespace tavik
