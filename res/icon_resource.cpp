#include "res/icon_resource.h"

#include <QImageReader>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <array>

#include "res/resource_ids.h"

QImage LoadPngResource(const QString& path) {
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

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
    const QImage image =
        LoadPngResource(QStringLiteral(":/tavik/icons/%1-%2.png").arg(group).arg(size));
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}
