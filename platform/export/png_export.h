// One page as a PNG: upright, turned, both axes at the higher of its two
// resolutions (recorded in the file), drawn band by band through the codec.
#pragma once

#include <cstdint>
#include <string>

#include "platform/export/codec_pages.h"
#include "platform/export/export_problems.h"

namespace tavik {

// Writes page `page` turned `turns` quarter turns to `path`, with one colour
// channel when the page is `grey`; false with *failure when nothing could be
// written. A page not read in full is noted
// in `problems` and written as far as it was read.
bool ExportPng(CodecPages& pages, std::uint32_t page, int turns, bool grey, const std::string& path,
               ExportProblems& problems, std::string* failure);

}  // namespace tavik
