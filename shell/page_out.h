// What the frame's Export, Save a Copy and Copy do with the open file: the
// export written (platform/export), the whole file saved as stored, the page
// shown put on the clipboard; each says what went wrong in a message.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/export/export.h"

class QImage;

namespace tavik {

// The largest page Copy puts on the clipboard whole: larger ones go reduced.
inline constexpr std::uint64_t kMaxCopyPixels = 64'000'000;

// Writes `request` and tells its problems or its failure in a message.
void ExportWithMessages(const ExportRequest& request);

// Save a Copy (platform/export/export.h: SaveCopy), with its messages.
void SaveCopyWithMessages(const std::string& path, const std::string& target,
                          const CodecOpener& opener);

// The page `page` of `path` turned `turns` quarter turns at full resolution
// (both axes at its higher resolution), reduced to kMaxCopyPixels when
// larger; a null image when the page cannot be had. *reduced tells whether it
// was; *problems whether it was not read in full.
QImage PagePictureFor(const std::string& path, std::uint32_t page, int turns,
                      const CodecOpener& opener, bool* reduced, bool* problems);

// Copy: the picture above on the clipboard, with a message when it was
// reduced or not read in full.
void CopyPageWithMessages(const std::string& path, std::uint32_t page, int turns,
                          const CodecOpener& opener);

}  // namespace tavik
