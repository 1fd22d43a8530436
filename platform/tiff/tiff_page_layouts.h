// The pages of an open TIFF: where each page's directory starts, found at open
// by walking the chain's links, and each page's layout, read through the
// codec's handle the first time the page is asked about and kept from then on.
// Opening a thousand-page file so reads one directory's tags, not a thousand.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/tiff/tiff_directory.h"
#include "platform/tiff/tiff_handle.h"

namespace tavik {

class TiffPageLayouts {
 public:
  // `directoryOffsets`: the file byte offset of each page's directory, in page
  // order (at least one). `first`: page 1's layout, read by the caller while
  // libtiff had that directory current (just after opening).
  TiffPageLayouts(std::vector<std::uint64_t> directoryOffsets, const TiffPageLayout& first);

  std::uint32_t size() const { return static_cast<std::uint32_t>(directoryOffsets_.size()); }
  const std::vector<std::uint64_t>& DirectoryOffsets() const { return directoryOffsets_; }
  std::uint64_t DirectoryOffset(std::uint32_t index) const { return directoryOffsets_[index]; }

  // Reads page `index`'s layout through `handle` (moving libtiff to its
  // directory) unless it was read before; a directory that cannot be read is
  // tried once and stays unreadable.
  void Load(TiffHandle& handle, std::uint32_t index);

  // The page's layout once loaded; null when not loaded or unreadable.
  const TiffPageLayout* Find(std::uint32_t index) const;
  // Why the page's directory could not be read: libtiff's first error, or empty.
  std::string Why(std::uint32_t index) const;

 private:
  struct Page {
    std::optional<TiffPageLayout> layout;  // absent when the directory could not be read
    std::string error;                     // libtiff's first error when it could not
  };
  std::vector<std::uint64_t> directoryOffsets_;  // file byte offsets, by page
  std::unordered_map<std::uint32_t, Page> loaded_;
};

}  // namespace tavik
