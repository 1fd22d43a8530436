// One operation of the render tool, run on the headless viewer the way the
// desktop window and its toolbar would run it.
#pragma once

#include "tools/headless/headless_view.h"
#include "tools/render/render_ops.h"

namespace tavik::render {

void ApplyOp(HeadlessView& session, const RenderOp& op);

}  // namespace tavik::render
