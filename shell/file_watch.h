// Watches the open file on disk, and its folder (a file replaced by a rename
// is a new file under the old name). Once the file has been quiet for a moment
// after a change it asks for a reload; a reload that finds the file not yet
// readable (caught half written) is tried again on the next change or after a
// second, a bounded number of times. A file deleted is told once.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>

namespace tavik {

class FileWatch final : public QObject {
 public:
  struct Target {
    std::function<bool()> reload;  // true when the file was read anew
    std::function<void()> gone;    // the file is no longer there
  };
  // How long the file must be quiet before it is read, and how often a file
  // that does not read yet is tried again.
  static constexpr int kQuietMs = 250;
  static constexpr int kRetryMs = 1000;
  static constexpr int kMaxTries = 10;

  explicit FileWatch(Target target, QObject* parent = nullptr);

  // Watches `path` from now on, as it is now (an empty path: nothing).
  void Watch(const std::string& path);
  // The file on disk is not the one last read (changed, replaced or gone).
  bool ChangedSinceRead() const;
  // Reads the file again once it has been quiet for a moment, as after a change.
  void ReadSoon();

 private:
  // What identifies the file's content on disk: a change to any of these is a
  // change of the file.
  struct Stamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp StampOf(const std::string& path);

  void Changed();  // a change seen: wait for quiet
  void Settled();  // quiet: read the file anew, or tell it is gone, or try later
  void Rewatch();  // the watcher drops a file that was replaced or deleted

  Target target_;
  QFileSystemWatcher watcher_;
  QTimer quiet_;
  std::string path_;
  Stamp shown_;    // the file as last read
  int tries_ = 0;  // reloads in a row that found the file unreadable
};

}  // namespace tavik
