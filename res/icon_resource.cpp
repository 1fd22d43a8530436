#include "res/icon_resource.h"

#include <QSize>
#include <QString>
#include <array>

#include "res/resource_ids.h"

QIcon LoadIconResource(unsigned id) {
  static constexpr std::array kSizes{256, 48, 32, 24, 16};
  QString group;
  if (id == IDR_MAINFRAME) {
    group = QStringLiteral("app");
  } else if (id == IDI_DOCUMENT) {
    group = QStringLiteral("document");
  } else {
    return {};
  }
  // Each size is its own drawing (the small ones are simplified), so QIcon
  // picks the nearest image instead of scaling the largest.
  QIcon icon;
  for (int size : kSizes) {
    icon.addFile(QStringLiteral(":/tavik/icons/%1-%2.png").arg(group).arg(size), QSize(size, size));
  }
  return icon;
}
