#include "shell/user_settings.h"

#include <QSettings>
#include <QString>

namespace tavik {
namespace {

const QString kThumbnailsKey = QStringLiteral("view/thumbnails");
const QString kColourManagedKey = QStringLiteral("colour/managed");

QSettings UserSettings() {
  return QSettings(QString::fromLatin1(kOrganisation), QString::fromLatin1(kApplication));
}

}  // namespace

bool ThumbnailsShownSetting() {
  return UserSettings().value(kThumbnailsKey, false).toBool();
}

void SetThumbnailsShownSetting(bool shown) {
  QSettings settings = UserSettings();
  settings.setValue(kThumbnailsKey, shown);
  settings.sync();
}

bool ColourManagedSetting() {
  return UserSettings().value(kColourManagedKey, true).toBool();
}

}  // namespace tavik
