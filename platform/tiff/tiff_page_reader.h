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
#include <vector>

#include "platform/image/file_access.h"
#include "platform/image/status.h"
#include "platform/raster/decoded_page.h"
#include "platform/raster/framebuffer.h"
#include "platform/raster/page_pyramid.h"
#include "platform/tiff/block_page.h"
#include "platform/tiff/tiff_handle.h"

namespace tavik {

// An opaque page drawn ahead into a rectangle of its own, exactly as a draw to
// a rectangle of that size lying whole inside its target draws it there.
struct DrawnAhead {
  Framebuffer pixels;
};

struct PageOutcome {
  std::optional<PagePyramid> page;  // absent when nothing could be decoded
  Status status = Status::Ok;
  std::string detail;  // why it failed, in the user's words (see PageProblemText); may be empty
  FileStamp stamp;     // the file as it was when the decode began
  std::uint64_t budget = 0;  // the byte budget the decode was held to
  // A large page (see BlockPage): not decoded whole here, but drawn from its
  // tiles or strips through the codec's own handle.
  bool fromBlocks = false;
  // Such a page's cells of the level its first draw is expected to read,
  // decoded ahead by the background decoder; may be empty.
  std::vector<BlockPage::HeldCell> cells;
  // The page drawn ahead at the size the page on screen was drawn at: its
  // first draw at that size is a copy.
  std::optional<DrawnAhead> drawn;

  // The page and the reduced copies drawn from it so far, or the cells decoded
  // ahead, and the page drawn ahead.
  std::size_t Bytes() const {
    std::size_t bytes = page ? page->page().bytes.size() + page->LevelBytes() : 0;
    for (const BlockPage::HeldCell& cell : cells) bytes += cell.pixels->bytes.size();
    if (drawn) {
      bytes +=
          drawn->pixels.stride() * sizeof(Argb) * static_cast<std::size_t>(drawn->pixels.height());
    }
    return bytes;
  }
};

// Decodes the page whose directory starts at file byte `offset` within
// `budget` bytes; nullopt when `cancel` was raised before it finished. A huge
// tiled page, or a large page of strips when `largestDraw` is 0, is not decoded:
// the outcome says it is drawn from its blocks.
// `largestDraw`: as DecodeTiffPage's.
std::optional<PageOutcome> DecodePageThrough(TiffHandle& handle, std::uint64_t offset,
                                             std::uint64_t budget,
                                             const std::atomic<bool>* cancel = nullptr,
                                             std::uint32_t largestDraw = 0);

// The page at directory offset `offset` drawn from its blocks through `handle`
// (and, on its workers, through further handles on the same file; `handle`
// must outlive the page); null when its directory cannot be read or its layout
// is not one drawn from blocks.
std::unique_ptr<BlockPage> OpenBlockPage(TiffHandle& handle, std::uint64_t offset);

}  // namespace tavik
