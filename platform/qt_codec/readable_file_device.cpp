/*
 * Serves Qt's reads from the shared file at this device's own position, and takes the size from
 * fstat on the file's descriptor.
 */
#include "platform/qt_codec/readable_file_device.h"

#include <sys/stat.h>

namespace tavik {

ReadableFileDevice::ReadableFileDevice(std::shared_ptr<const ReadableFile> file)
    : file_(std::move(file)) {
  open(QIODevice::ReadOnly);
}

qint64 ReadableFileDevice::size() const {
  struct stat st {};
  // A closed file, or a failed fstat, reads as size 0.
  if (!file_->IsOpen() || ::fstat(file_->fd(), &st) != 0) return 0;
  return static_cast<qint64>(st.st_size);
}

qint64 ReadableFileDevice::readData(char* data, qint64 maxSize) {
  if (maxSize <= 0) return 0;
  const std::int64_t got =
      file_->ReadAt(static_cast<std::uint64_t>(pos()), data, static_cast<std::size_t>(maxSize));
  return got;  // 0 at the end of the file, -1 on a read error
}

}  // namespace tavik
