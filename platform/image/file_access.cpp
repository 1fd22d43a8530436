#include "platform/image/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace tavik {
namespace {

Status StatusFromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return Status::NotFound;
    case EACCES:
    case EPERM:
      return Status::AccessDenied;
    case ENOMEM:
      return Status::OutOfMemory;
    case ENXIO:
    case ENODEV:
    case EISDIR:
      return Status::NotAFile;
    default:
      return Status::ReadError;
  }
}

// Anything but a regular file is refused: reading a FIFO or a terminal blocks,
// a device such as /dev/zero never ends, and a directory has no image bytes.
Status CheckKind(const struct stat& info) {
  if (!S_ISREG(info.st_mode)) return Status::NotAFile;
  if (info.st_size <= 0) return Status::EmptyFile;
  return Status::Ok;
}

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not one.
std::size_t Utf8SequenceLength(const std::string& s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  unsigned char min2 = 0x80;
  unsigned char max2 = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) min2 = 0xA0;  // overlong
    if (lead == 0xED) max2 = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) min2 = 0x90;  // overlong
    if (lead == 0xF4) max2 = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  if (byte(i + 1) < min2 || byte(i + 1) > max2) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

ReadableFile::~ReadableFile() {
  if (fd_ >= 0) ::close(fd_);
}

ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

ReadableFile& ReadableFile::operator=(ReadableFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

std::int64_t ReadableFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const {
  if (fd_ < 0) return -1;
  auto* out = static_cast<unsigned char*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(fd_, out + done, size - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;  // end of file (possibly shrunk since it was opened)
    done += static_cast<std::size_t>(got);
  }
  return static_cast<std::int64_t>(done);
}

ReadableFile ReadableFile::Duplicate() const {
  ReadableFile copy;
  if (fd_ < 0) return copy;
  copy.fd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (copy.fd_ >= 0) copy.path_ = path_;
  return copy;
}

FileStamp ReadableFile::Stamp() const {
  FileStamp stamp;
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) return stamp;
  constexpr std::int64_t kNsPerSecond = 1'000'000'000;
  stamp.size = static_cast<std::int64_t>(info.st_size);
  stamp.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * kNsPerSecond +
                     static_cast<std::int64_t>(info.st_mtim.tv_nsec);
  stamp.changedNs = static_cast<std::int64_t>(info.st_ctim.tv_sec) * kNsPerSecond +
                    static_cast<std::int64_t>(info.st_ctim.tv_nsec);
  return stamp;
}

Status OpenReadableFile(const std::string& path, ReadableFile* file) {
  *file = ReadableFile();
  if (path.empty()) return Status::NotFound;

  // First look without opening: opening some devices has side effects.
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0) return StatusFromErrno(errno);
  if (const Status kind = CheckKind(before); kind != Status::Ok) return kind;

  // The path may have been replaced since; O_NONBLOCK keeps a FIFO put there
  // from blocking the open, and the descriptor itself is checked again.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return StatusFromErrno(errno);
  ReadableFile opened;
  opened.fd_ = fd;
  opened.path_ = path;
  struct stat after {};
  if (::fstat(fd, &after) != 0) return StatusFromErrno(errno);
  if (const Status kind = CheckKind(after); kind != Status::Ok) return kind;

  // A regular file never blocks; clear the flag so reads behave plainly.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  *file = std::move(opened);
  return Status::Ok;
}

std::string DisplayPath(const std::string& path) {
  std::string shown;
  shown.reserve(path.size());
  for (std::size_t i = 0; i < path.size();) {
    const auto c = static_cast<unsigned char>(path[i]);
    if (c >= 0x20 && c < 0x7F) {
      shown += path[i];
      ++i;
      continue;
    }
    if (c >= 0x80) {
      if (const std::size_t length = Utf8SequenceLength(path, i); length > 0) {
        shown.append(path, i, length);
        i += length;
        continue;
      }
    }
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
    shown += escaped;
    ++i;
  }
  return shown;
}

}  // namespace tavik
