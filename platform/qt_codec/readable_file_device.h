// A read-only QIODevice over a checked, open file, so that Qt's image readers
// read the very file that was checked and never open the path again (which by
// then could name a FIFO or a device). Reads are positioned (pread), so several
// devices may share one file without sharing a file position.
#pragma once

#include <QIODevice>
#include <memory>

#include "platform/image/file_access.h"

namespace tavik {

class ReadableFileDevice final : public QIODevice {
 public:
  // Opens the device for reading at offset 0.
  explicit ReadableFileDevice(std::shared_ptr<const ReadableFile> file);

  bool isSequential() const override { return false; }
  // The file's size now: a file that shrinks while open reads as shorter.
  qint64 size() const override;

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  std::shared_ptr<const ReadableFile> file_;
};

}  // namespace tavik
