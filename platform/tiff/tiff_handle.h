// libtiff opened over an already checked file, with its messages captured per
// handle instead of printed (its errors, and the warnings that say data was
// lost, counted for LossWatch), and its allocations capped.
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/image/file_access.h"
#include "platform/image/status.h"
#include "platform/tiff/data_loss.h"
#include "platform/tiff/read_window.h"

namespace tavik {

class TiffHandle {
  struct Key {};  // only Open constructs a handle

 public:
  TiffHandle(Key, std::shared_ptr<const ReadableFile> file);
  ~TiffHandle();
  TiffHandle(const TiffHandle&) = delete;
  TiffHandle& operator=(const TiffHandle&) = delete;

  // Opens `file` as a TIFF (classic or BigTIFF), sharing it with whoever else
  // holds it (reads are positioned, so nobody's position moves). Reads through
  // plain reads, never a memory map, so a file that shrinks under us gives read
  // errors rather than SIGBUS; libtiff's small reads (a directory's count,
  // entries and arrays) are served from a window of the file (see ReadWindow).
  // No single libtiff allocation may pass `maxAllocation` bytes. On failure
  // returns null with *status (UnknownFormat when the file does not start like
  // a TIFF, Damaged when libtiff refuses it) and *libtiffError (libtiff's first
  // error, possibly empty).
  static std::unique_ptr<TiffHandle> Open(std::shared_ptr<const ReadableFile> file,
                                          std::uint64_t maxAllocation, Status* status,
                                          std::string* libtiffError);

  TIFF* get() const { return tif_; }

  // Makes the directory at file byte `offset` libtiff's current one, read
  // afresh from the file as it is now; false when it cannot be read there. The
  // first jump to a directory libtiff has not met yet costs it a walk of the
  // chain's links.
  bool GoToDirectory(std::uint64_t offset);
  // The same for the directory the current one links to, which the caller
  // expects at `offset`: libtiff steps along its chain, one directory read and
  // no walk, as a jump to a directory it has not met costs. When the link
  // leads elsewhere (the file changed, or the current directory is not the one
  // the caller thinks), it jumps as GoToDirectory does.
  bool GoToNextDirectory(std::uint64_t offset);
  const std::string& path() const { return file_->path(); }
  const ReadableFile& file() const { return *file_; }

  // Another handle on the same file with the same allocation cap, for a thread
  // of its own; null when it cannot be opened.
  std::unique_ptr<TiffHandle> OpenAnother() const;

  // libtiff's first error message since the last ClearError; empty if none.
  const std::string& FirstError() const { return firstError_; }
  void ClearError() { firstError_.clear(); }

 private:
  static tmsize_t Read(thandle_t self, void* buffer, tmsize_t size);
  static tmsize_t Write(thandle_t self, void* buffer, tmsize_t size);
  static toff_t Seek(thandle_t self, toff_t offset, int whence);
  static int Close(thandle_t self);
  static toff_t Size(thandle_t self);
  static int Map(thandle_t self, void** base, toff_t* size);
  static void Unmap(thandle_t self, void* base, toff_t size);
  static int OnError(TIFF* tif, void* self, const char* module, const char* format, va_list args);
  static int OnWarning(TIFF* tif, void* self, const char* module, const char* format, va_list args);

  std::shared_ptr<const ReadableFile> file_;
  ReadWindow window_;  // libtiff's small reads; forgotten at each GoToDirectory
  std::uint64_t maxAllocation_ = 0;
  std::uint64_t position_ = 0;
  std::string firstError_;
  DataLossCount losses_;  // what the decoders said of data lost (see LossWatch)
  TIFF* tif_ = nullptr;
};

}  // namespace tavik
