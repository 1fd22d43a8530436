/*
 * Forwards a simulated window's messages to a ViewDriver. Construction registers this object as
 * the window's message target and destruction clears it. Each size, paint and scroll message
 * becomes one call on the view.
 */
#include "tools/headless/headless_view.h"

#include <utility>

namespace tavik {

HeadlessView::HeadlessView(CodecOpener openCodec, std::int32_t width, std::int32_t height,
                           std::int32_t vbarWidth, std::int32_t hbarHeight)
    : window_(width, height, vbarWidth, hbarHeight), view_(std::move(openCodec)) {
  window_.SetMessageTarget(this);
}

HeadlessView::~HeadlessView() {
  window_.SetMessageTarget(nullptr);
}

void HeadlessView::Open(const std::string& path) {
  view_.InitialUpdate(&window_, path);
}

void HeadlessView::OnSize(std::int32_t, std::int32_t) {
  ++sizeMessages_;
  // Busy is read before Size runs, so the count reflects whether the viewer was busy when the
  // message arrived.
  if (view_.Busy()) ++sizeMessagesWhileBusy_;
  view_.Size();
}

void HeadlessView::OnPaint() {
  view_.Paint();
}

void HeadlessView::OnHScroll(std::uint32_t code, std::int32_t pos) {
  view_.Run(ViewCommand::ScrollHorz, CommandArgument::Scroll(code, pos));
}

void HeadlessView::OnVScroll(std::uint32_t code, std::int32_t pos) {
  view_.Run(ViewCommand::ScrollVert, CommandArgument::Scroll(code, pos));
}

}  // namespace tavik
