// tavikview-render --export: pages of a file written to TIFF, PDF or PNG, as
// the name written to says, without a window. With --do, the operations run
// in the headless viewer first: the export takes the quarter turns they gave
// and, for PNG, the page they end on.
#pragma once

#include "platform/image/image.h"
#include "tools/render/render_args.h"

namespace tavik::render {

// Writes the export of `options` and returns the exit status: 0; 1 when
// nothing could be written (the open file's own name, a folder that cannot be
// written to, a file that cannot be read); kExitNotShownInFull when a page
// could not be read in full (what was read is written, and the page is named
// on standard error).
int RunExport(const RenderOptions& options, CodecOpener opener);

}  // namespace tavik::render
