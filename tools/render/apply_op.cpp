#include "tools/render/apply_op.h"

namespace tavik::render {

void ApplyOp(HeadlessView& session, const RenderOp& op) {
  ViewDriver& view = session.view();
  SimWindow& window = session.window();
  switch (op.kind) {
    case OpKind::First:
      view.PageFirst();
      break;
    case OpKind::Prev:
      view.PagePrev();
      break;
    case OpKind::Next:
      view.PageNext();
      break;
    case OpKind::Last:
      view.PageLast();
      break;
    case OpKind::ZoomIn:
      view.ZoomIn();
      break;
    case OpKind::ZoomOut:
      view.ZoomOut();
      break;
    case OpKind::Fit:
      view.FitToWindow();
      break;
    case OpKind::Page:
      // Straight to the page, so only it is decoded, not the pages between.
      view.SelectPage(op.page - 1);
      break;
    case OpKind::Resize:
      window.Resize(op.size.width, op.size.height);
      break;
    case OpKind::HScroll:
      window.SendHScroll(op.code, op.position);
      break;
    case OpKind::VScroll:
      window.SendVScroll(op.code, op.position);
      break;
    case OpKind::Paint:
      window.SendPaint();
      break;
  }
}

}  // namespace tavik::render
