// The wording of what the user is told about a file or one of its pages. Every
// codec words its problems through these, so a problem reads the same whatever
// the file's format. The words are the user's: what a decoding library says of
// broken data is meant for developers and never appears here.
#pragma once

#include <cstdint>
#include <string>

#include "platform/image/status.h"

namespace tavik {

// "path: reason" for a problem with the whole file.
std::string FileProblemText(const std::string& path, Status status);

// "path: page N ..." for a problem with page `page` (counted from 0) of the
// file. `partShown`: the page is damaged but the part that could be decoded is
// on screen. `detail`, in the user's words: for a valid page stored in a way
// TavikView cannot show (UnknownFormat), that way ("16-bit CMYK"); for a page
// too large or out of memory, why. A damaged page is never given a detail.
std::string PageProblemText(const std::string& path, std::uint32_t page, Status status,
                            bool partShown, const std::string& detail = {});

// "path: page N ..." for a page whose embedded colour profile cannot be used,
// shown with its colours as stored.
std::string PageProfileText(const std::string& path, std::uint32_t page);

}  // namespace tavik
