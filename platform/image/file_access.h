// Opening an image file safely: the path is checked and opened without ever
// blocking (a FIFO or a device is refused before any byte is read), and the
// descriptor that was checked is the one the decoder reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/image/status.h"

namespace tavik {

// What identifies one state of a file's contents: a file rewritten or cut in
// place keeps its descriptor but changes these.
struct FileStamp {
  std::int64_t size = -1;
  std::int64_t modifiedNs = -1;
  std::int64_t changedNs = -1;
  bool operator==(const FileStamp&) const = default;
};

// A run of bytes of an open file.
struct FileBytes {
  int fd = -1;  // none
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

// An open, regular, non-empty file. Owns its descriptor.
class ReadableFile {
 public:
  ReadableFile() = default;
  ~ReadableFile();
  ReadableFile(ReadableFile&& other) noexcept;
  ReadableFile& operator=(ReadableFile&& other) noexcept;
  ReadableFile(const ReadableFile&) = delete;
  ReadableFile& operator=(const ReadableFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

  // Reads up to `size` bytes at `offset` without moving the file position;
  // returns the count read (short at the end of the file), or -1 on an error.
  std::int64_t ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const;

  // A second descriptor on the same open file (dup), for a reader on another
  // thread; closed when it cannot be had. Positional reads make the shared
  // file offset irrelevant.
  ReadableFile Duplicate() const;

  // The file's size and times now; all -1 when they cannot be read.
  FileStamp Stamp() const;

 private:
  friend Status OpenReadableFile(const std::string& path, ReadableFile* file);
  int fd_ = -1;
  std::string path_;
};

// Opens `path` for reading. Refuses, before reading anything: a path that does
// not exist, one the user may not read, anything that is not a regular file
// (directory, FIFO, socket, device, or a symlink to one) and an empty file.
// On success *file holds the open descriptor; otherwise *file is left closed.
Status OpenReadableFile(const std::string& path, ReadableFile* file);

// The path as it can be shown on one line: bytes that are not valid UTF-8 and
// control characters (a newline is a legal file-name byte) become \xNN.
std::string DisplayPath(const std::string& path);

}  // namespace tavik
