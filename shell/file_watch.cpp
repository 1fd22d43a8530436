/*
 * Watches one file for changes made outside the program and calls the target's reload or gone once
 * the changes settle. The file and its folder are both watched, so deletion and re-creation are
 * noticed as well as edits. Each notification restarts a single-shot quiet timer, and only when
 * the timer fires is the file's stat stamp compared with the one last shown. A failed reload is
 * retried on a timer a bounded number of times.
 */
#include "shell/file_watch.h"

#include <sys/stat.h>

#include <QFileInfo>
#include <utility>

namespace tavik {

FileWatch::FileWatch(Target target, QObject* parent) : QObject(parent), target_(std::move(target)) {
  quiet_.setSingleShot(true);
  connect(&quiet_, &QTimer::timeout, this, [this] { Settled(); });
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { Changed(); });
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { Changed(); });
}

void FileWatch::Watch(const std::string& path) {
  // Both files and folders are cleared, and the timer and retry count reset, so a new Watch leaves
  // nothing of the old path behind.
  if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  quiet_.stop();
  tries_ = 0;
  path_ = path;
  // The stamp at watch time counts as shown, so the first change is measured from it.
  shown_ = StampOf(path);
  if (path.empty()) return;
  Rewatch();
}

FileWatch::Stamp FileWatch::StampOf(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return {};
  // Modification time in nanoseconds: 2 s and 5 ns give 2000000005. With device, inode and size,
  // both a same-size rewrite and a replacement by rename change the stamp.
  return {true, static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::int64_t>(info.st_size),
          static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

bool FileWatch::ChangedSinceRead() const {
  return !path_.empty() && !(StampOf(path_) == shown_);
}

void FileWatch::ReadSoon() {
  // Goes through the same quiet period as a real notification.
  Changed();
}

void FileWatch::Rewatch() {
  const QString file = QString::fromStdString(path_);
  const QString folder = QFileInfo(file).absolutePath();
  if (!watcher_.directories().contains(folder)) watcher_.addPath(folder);
  // Re-added on each change because QFileSystemWatcher drops a file that is removed or replaced; a
  // missing file is added back when a folder change shows it again.
  if (QFileInfo::exists(file) && !watcher_.files().contains(file)) watcher_.addPath(file);
}

void FileWatch::Changed() {
  if (path_.empty()) return;
  Rewatch();
  quiet_.start(kQuietMs);
}

void FileWatch::Settled() {
  const Stamp now = StampOf(path_);
  // A nonzero tries_ marks a pending retry, so an unchanged stamp is still read again.
  if (now == shown_ && tries_ == 0) return;  // another file of the folder changed
  if (!now.exists) {
    // gone fires only when a file that existed disappears.
    if (shown_.exists && target_.gone) target_.gone();
    shown_ = now;
    return;
  }
  if (target_.reload && target_.reload()) {
    shown_ = now;
    tries_ = 0;
    return;
  }
  // Not readable yet: the next change tries again, and so does a timer, a
  // bounded number of times, for a writer that pauses without a further change.
  shown_ = now;
  if (++tries_ < kMaxTries) {
    quiet_.start(kRetryMs);
  } else {
    // On giving up, shown_ already holds the failed stamp, so nothing is tried again until the
    // stamp changes.
    tries_ = 0;
  }
}

}  // namespace tavik
