/*
 * Keeps each page's layout by page index: page 0 comes from the constructor, and any other page is
 * read on its first Load, which moves the handle's libtiff to that page's directory. A failed read
 * is kept with its error, so Find gives null and Why gives the error without reading again.
 */
#include "platform/tiff/tiff_page_layouts.h"

#include <utility>

namespace tavik {

TiffPageLayouts::TiffPageLayouts(std::vector<std::uint64_t> directoryOffsets,
                                 const TiffPageLayout& first)
    : directoryOffsets_(std::move(directoryOffsets)) {
  loaded_[0].layout = first;
}

void TiffPageLayouts::Load(TiffHandle& handle, std::uint32_t index) {
  if (index >= directoryOffsets_.size() || loaded_.contains(index)) return;
  Page page;
  // Cleared first so the error kept belongs to this directory, not to an earlier read.
  handle.ClearError();
  if (handle.GoToDirectory(directoryOffsets_[index])) {
    page.layout = ReadPageLayout(handle.get());
  } else {
    page.error = handle.FirstError();
  }
  loaded_.emplace(index, std::move(page));
}

const TiffPageLayout* TiffPageLayouts::Find(std::uint32_t index) const {
  const auto it = loaded_.find(index);
  return it != loaded_.end() && it->second.layout ? &*it->second.layout : nullptr;
}

std::string TiffPageLayouts::Why(std::uint32_t index) const {
  const auto it = loaded_.find(index);
  return it != loaded_.end() ? it->second.error : std::string();
}

}  // namespace tavik
