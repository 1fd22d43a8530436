// tavikview-render --thumbnail: page 1 of a file fitted into a square, as a
// file manager's thumbnailer wants it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/image/image.h"
#include "tools/render/problem_report.h"

namespace tavik::render {

// Opens `file` in the headless viewer on a `side` x `side` client area, which
// fits page 1 with its true proportions (resolution corrected, orientation
// applied), and writes exactly the fitted page, no margins, alpha kept, to
// `png`. Each problem goes to standard error. Returns the exit status: 0, 1
// (the PNG could not be written) or kExitNotShownInFull (the file, or its
// first page, cannot be shown in full: no PNG is written, so the file manager
// falls back to its own icon).
int WriteThumbnail(CodecOpener openCodec, const std::string& file, std::int32_t side,
                   const std::string& png);

}  // namespace tavik::render
