/*
 * Couples a simulated window to a view driver. The session registers itself as the window's
 * message target, so the size, paint and scroll messages the window sends come back through the On
 * handlers to the view. Apply maps each op to a view call or a window message, and Open runs the
 * view's initial update against the window.
 */
#include "tools/render/render_session.h"

namespace tavik::render {

RenderSession::RenderSession(PixelSize client, PixelSize bars)
    : window_(client.width, client.height, bars.width, bars.height) {
  // From here on, messages from the window call into this session.
  window_.SetMessageTarget(this);
}

RenderSession::~RenderSession() {
  // The target is cleared before the members are destroyed, so the window keeps no pointer to a
  // session being torn down.
  window_.SetMessageTarget(nullptr);
}

void RenderSession::Open(const std::string& path) {
  view_.InitialUpdate(&window_, path);
}

void RenderSession::Apply(const RenderOp& op) {
  switch (op.kind) {
    case OpKind::First:
      view_.PageFirst();
      break;
    case OpKind::Prev:
      view_.PagePrev();
      break;
    case OpKind::Next:
      view_.PageNext();
      break;
    case OpKind::Last:
      view_.PageLast();
      break;
    case OpKind::ZoomIn:
      view_.ZoomIn();
      break;
    case OpKind::ZoomOut:
      view_.ZoomOut();
      break;
    case OpKind::Fit:
      // The view has no fit command of its own; this is the fit its initial
      // update runs, behind the same ready check.
      if (view_.Ready()) view_.viewer()->FitToWindow();
      break;
    case OpKind::Resize:
      window_.Resize(op.size.width, op.size.height);
      break;
    case OpKind::HScroll:
      window_.SendHScroll(op.code, op.position);
      break;
    case OpKind::VScroll:
      window_.SendVScroll(op.code, op.position);
      break;
    case OpKind::Paint:
      window_.SendPaint();
      break;
  }
}

// The view is told only that the size changed; the new client size is not passed to it.
void RenderSession::OnSize(std::int32_t /*clientWidth*/, std::int32_t /*clientHeight*/) {
  view_.Size();
}

void RenderSession::OnPaint() {
  view_.Paint();
}

void RenderSession::OnHScroll(std::uint32_t code, std::int32_t pos) {
  view_.HScroll(code, pos);
}

void RenderSession::OnVScroll(std::uint32_t code, std::int32_t pos) {
  view_.VScroll(code, pos);
}

}  // namespace tavik::render
