/*
 * Dispatches one parsed operation: view commands go to the view with their argument, while resizes
 * and paints go to the simulated window as its own messages.
 */
#include "tools/render/apply_op.h"

namespace tavik::render {

void ApplyOp(HeadlessView& session, const RenderOp& op) {
  switch (op.kind) {
    case OpKind::Command:
      session.view().Run(op.command, op.argument);
      break;
    case OpKind::Resize:
      session.window().Resize(op.size.width, op.size.height);
      break;
    case OpKind::Paint:
      session.window().SendPaint();
      break;
  }
}

}  // namespace tavik::render
