// The source TIFF of an export, opened afresh: its pages by the chain of
// directories, and each page's strips or tiles read as they are stored.
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/image/status.h"
#include "platform/tiff/tiff_handle.h"

namespace tavik {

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
  // directory cannot be read.
  bool GoToPage(std::uint32_t page);

  // The stored bytes of strip or tile `block` of the current page, as many as
  // the file holds, in *bytes: a buffer of the source's, good until the next
  // read. False when not all of them could be read.
  bool ReadStored(std::uint32_t block, std::span<std::uint8_t>* bytes);
  // The stored size of block `block` of the current page.
  std::uint64_t StoredSize(std::uint32_t block) const;
  // The stored bytes from `offset` of block `block`, at most `size` of them.
  std::int64_t ReadStoredPart(std::uint32_t block, std::uint64_t offset, void* out,
                              std::size_t size) const;

 private:
  TiffSource(std::unique_ptr<TiffHandle> handle, std::vector<std::uint64_t> offsets);
  std::unique_ptr<TiffHandle> handle_;
  std::vector<std::uint64_t> offsets_;
  // Reused from block to block: grows, never cleared.
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t capacity_ = 0;
};

}  // namespace tavik
