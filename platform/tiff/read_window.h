// Small reads of a file served from memory: a read of a few bytes that the
// window does not hold fetches a larger run of the file from that offset in one
// positioned read, and later small reads inside that run cost no system call.
// TIFF directories are read this way, a count, the entries and each array in a
// read of its own. Large reads (strip and tile data) go to the file and leave
// the window as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/image/file_access.h"

namespace tavik {

class ReadWindow {
 public:
  // Reads of up to this many bytes are served through the window.
  static constexpr std::size_t kSmallReadBytes = 4 * 1024;
  // How much one fill asks the file for.
  static constexpr std::size_t kWindowBytes = 16 * 1024;

  // Reads `file` (which must outlive the window); `sizeHint` (the file's size
  // when it was opened) keeps a fill from asking past the end. A fill asks for
  // `fillBytes` (at most kWindowBytes): less for a reader that takes only a
  // few bytes at each place.
  ReadWindow(const ReadableFile& file, std::uint64_t sizeHint,
             std::size_t fillBytes = kWindowBytes);

  // Reads up to `size` bytes at `offset`, as ReadableFile::ReadAt does: the
  // count read, short only where the file ended at a read made now, or -1 on
  // a read error. Only bytes one read returned are served, and only when the
  // whole request lies within them.
  std::int64_t ReadAt(std::uint64_t offset, void* buffer, std::size_t size);

  // Drops the bytes held, so that the next small read goes to the file: for
  // when the file may have changed since the window was filled.
  void Forget() { held_ = 0; }

 private:
  const ReadableFile* file_;
  std::uint64_t sizeHint_;
  std::size_t fillBytes_;
  std::unique_ptr<std::uint8_t[]> bytes_;  // fillBytes_, allocated at the first fill
  std::uint64_t start_ = 0;                // file offset of bytes_[0]
  std::size_t held_ = 0;                   // bytes the last fill returned
};

}  // namespace tavik
