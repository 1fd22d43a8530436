/*
 * Serves small reads from one buffered run of the file and sends the rest straight to it; the
 * buffer is filled only on a small read it cannot answer, from that read's own offset.
 */
#include "platform/tiff/read_window.h"

#include <algorithm>
#include <cstring>

namespace tavik {

ReadWindow::ReadWindow(const ReadableFile& file, std::uint64_t sizeHint, std::size_t fillBytes)
    : file_(&file),
      sizeHint_(sizeHint),
      fillBytes_(std::clamp(fillBytes, kSmallReadBytes, kWindowBytes)) {}

std::int64_t ReadWindow::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) {
  // An empty or large read bypasses the window and keeps what it holds.
  if (size == 0 || size > kSmallReadBytes) return file_->ReadAt(offset, buffer, size);
  // The size test comes first, so the subtraction after it cannot wrap; e.g. start_ 1000, held_
  // 16384, offset 17000, size 100: 16000 <= 16284, served from memory.
  if (offset >= start_ && size <= held_ && offset - start_ <= held_ - size) {
    std::memcpy(buffer, bytes_.get() + (offset - start_), size);
    return static_cast<std::int64_t>(size);
  }
  // A file that grew past the hint still gives the whole request.
  const std::uint64_t left = offset < sizeHint_ ? sizeHint_ - offset : 0;
  // At least `size`, so a request is never cut short by the hint. Otherwise the fill is capped at
  // fillBytes_ or the hinted end; e.g. hint 10000, offset 9990, size 4 gives 10.
  const auto want = static_cast<std::size_t>(
      std::max<std::uint64_t>(size, std::min<std::uint64_t>(left, fillBytes_)));
  if (!bytes_) bytes_ = std::make_unique<std::uint8_t[]>(fillBytes_);
  // Cleared before the read, so a failed fill leaves no held bytes to match against the old
  // start_.
  held_ = 0;
  const std::int64_t got = file_->ReadAt(offset, bytes_.get(), want);
  if (got < 0) return -1;
  start_ = offset;
  held_ = static_cast<std::size_t>(got);
  // Short only when the file ended within the request.
  const std::size_t served = std::min(held_, size);
  std::memcpy(buffer, bytes_.get(), served);
  return static_cast<std::int64_t>(served);
}

}  // namespace tavik
