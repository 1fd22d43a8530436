// One page of an open TIFF decoded through a given libtiff handle, with what
// the user is to be told when it failed. The user-interface thread and the
// background decoder each call it on their own handle.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/image/file_access.h"
#include "platform/image/status.h"
#include "platform/raster/decoded_page.h"
#include "platform/raster/page_pyramid.h"
#include "platform/tiff/tiff_handle.h"
#include "platform/tiff/tiled_page.h"

namespace tavik {

struct PageOutcome {
  std::optional<PagePyramid> page;  // absent when nothing could be decoded
  Status status = Status::Ok;
  std::string detail;  // why it failed, in the user's words (see PageProblemText); may be empty
  FileStamp stamp;     // the file as it was when the decode began
  std::uint64_t budget = 0;  // the byte budget the decode was held to
  // A huge tiled page (see TiledPage): not decoded here, but drawn from its
  // tiles through the codec's own handle.
  bool fromTiles = false;

  // The page and the reduced copies drawn from it so far.
  std::size_t Bytes() const { return page ? page->page().bytes.size() + page->LevelBytes() : 0; }
};

// Decodes the page whose directory starts at file byte `offset` within
// `budget` bytes; nullopt when `cancel` was raised before it finished. A huge
// tiled page is not decoded: the outcome says it is drawn from tiles.
// `largestDraw`: as DecodeTiffPage's.
std::optional<PageOutcome> DecodePageThrough(TiffHandle& handle, std::uint64_t offset,
                                             std::uint64_t budget,
                                             const std::atomic<bool>* cancel = nullptr,
                                             std::uint32_t largestDraw = 0);

// The page at directory offset `offset` drawn from its tiles through `handle`;
// null when its directory cannot be read or its layout is not one drawn from tiles.
std::unique_ptr<TiledPage> OpenTiledPage(TiffHandle& handle, std::uint64_t offset);

}  // namespace tavik
