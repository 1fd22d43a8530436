#include "shell/user_settings.h"

#include <QSettings>
#include <QString>
#include <QThreadPool>
#include <mutex>
#include <optional>

namespace tavik {
namespace {

const QString kThumbnailsKey = QStringLiteral("view/thumbnails");
const QString kColourManagedKey = QStringLiteral("colour/managed");

QSettings UserSettings() {
  return QSettings(QString::fromLatin1(kOrganisation), QString::fromLatin1(kApplication));
}

// The value set and not yet written. The lock is held while the file is
// written, so writes go in the order set and a read after a write sees it.
struct Pending {
  std::mutex lock;
  std::optional<bool> thumbnailsShown;
};

Pending& PendingSettings() {
  static Pending pending;
  return pending;
}

// Writes the pending value, if any; the caller holds the lock.
void WritePending(Pending& pending) {
  if (!pending.thumbnailsShown) return;
  QSettings settings = UserSettings();
  settings.setValue(kThumbnailsKey, *pending.thumbnailsShown);
  settings.sync();
  pending.thumbnailsShown.reset();
}

}  // namespace

bool ThumbnailsShownSetting() {
  Pending& pending = PendingSettings();
  const std::lock_guard<std::mutex> hold(pending.lock);
  if (pending.thumbnailsShown) return *pending.thumbnailsShown;
  return UserSettings().value(kThumbnailsKey, false).toBool();
}

void SetThumbnailsShownSetting(bool shown) {
  Pending& pending = PendingSettings();
  {
    const std::lock_guard<std::mutex> hold(pending.lock);
    const bool queued = pending.thumbnailsShown.has_value();
    pending.thumbnailsShown = shown;
    if (queued) return;  // the write already asked for takes the new value
  }
  QThreadPool::globalInstance()->start([] {
    Pending& queued = PendingSettings();
    const std::lock_guard<std::mutex> hold(queued.lock);
    WritePending(queued);
  });
}

void FinishSavingSettings() {
  Pending& pending = PendingSettings();
  const std::lock_guard<std::mutex> hold(pending.lock);
  WritePending(pending);
}

bool ColourManagedSetting() {
  return UserSettings().value(kColourManagedKey, true).toBool();
}

}  // namespace tavik
