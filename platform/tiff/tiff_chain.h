// The chain of directories (pages) of a TIFF file, found by reading only the
// header and, for each directory, its entry count and the link to the next one.
// Opening a file costs two small reads per page this way, usually served by one
// read of the file, instead of a full directory parse per page; a page's tags
// are read when the page is used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/file_access.h"

namespace tavik {

struct DirectoryOffsets {
  std::vector<std::uint64_t> offsets;  // file byte offset of each directory, in chain order
  bool broken = false;                 // the chain goes on past the last one but cannot be followed
  std::string why;                     // when broken: what is wrong with the link, for the user
};

// Walks the chain of a classic ("II*\0"/"MM\0*", 4-byte offsets) or BigTIFF
// (43, 8-byte offsets) file from the header's first directory. Stops at a zero
// link (the last page), after `maxPages`, or at a link that cannot be followed,
// which sets `broken`: an offset past the end of the file, a directory count
// that cannot be read or that libtiff refuses (0 or more than 4096 entries),
// entries cut by the end of the file, or an offset seen before (a loop). A
// directory whose entries are whole but whose link is cut off is the last
// page, as libtiff reads it. A file that does not start like a TIFF gives no
// offsets and `broken`.
DirectoryOffsets WalkDirectoryChain(const ReadableFile& file, std::uint32_t maxPages);

}  // namespace tavik
