// The source TIFF of an export, opened afresh: its pages by the chain of
// directories, and each page's strips or tiles read as they are stored.
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/image/status.h"
#include "platform/tiff/tiff_handle.h"

namespace tavik {

// Where one strip or tile of a page is stored.
struct StoredBlock {
  std::uint64_t offset = 0;  // 0: the page names no place for it
  std::uint64_t size = 0;
};

class TiffSource {
 public:
  // Opens `path` as a TIFF; null with *status when it is not one (UnknownFormat)
  // or cannot be opened.
  static std::unique_ptr<TiffSource> Open(const std::string& path, Status* status);

  TIFF* tif() const { return handle_->get(); }
  TiffHandle& handle() { return *handle_; }
  std::uint32_t pageCount() const { return static_cast<std::uint32_t>(offsets_.size()); }
  // The stored file is BigTIFF.
  bool big() const { return TIFFIsBigTIFF(handle_->get()) != 0; }

  // Makes page `page` (from 0) libtiff's current directory; false when its
  // directory cannot be read. The page after the last one gone to is a step
  // along the chain.
  bool GoToPage(std::uint32_t page);

  // Where each strip or tile of the current page is stored, in order.
  std::vector<StoredBlock> Blocks() const;

  // The stored bytes of `block`, as many as the file holds, in *bytes: a
  // buffer of the source's, good until the next read. False when not all of
  // them could be read. Needs no current page.
  bool ReadStored(const StoredBlock& block, std::span<std::uint8_t>* bytes);
  // Where the stored bytes of `block` are, when the file held all of them as
  // it was opened; none (fd -1) when it did not.
  FileBytes StoredBytes(const StoredBlock& block) const;
  // The same bytes added to the end of *out, which then holds as many as were
  // read; for data that passes as it is stored, with no copy between.
  bool AppendStored(const StoredBlock& block, std::vector<std::uint8_t>* out) const;
  // At most `size` stored bytes of `block` from `offset` on; the count read,
  // or -1.
  std::int64_t ReadStoredPart(const StoredBlock& block, std::uint64_t offset, void* out,
                              std::size_t size) const;

 private:
  TiffSource(std::unique_ptr<TiffHandle> handle, std::vector<std::uint64_t> offsets);
  std::unique_ptr<TiffHandle> handle_;
  std::vector<std::uint64_t> offsets_;
  // The page last gone to; none before the first GoToPage and after a failed one.
  std::optional<std::uint32_t> current_;
  std::uint64_t fileSize_ = 0;
  // Reused from block to block: grows, never cleared.
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t capacity_ = 0;
};

}  // namespace tavik
