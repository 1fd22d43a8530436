#include "shell/app/first_paint_exit.h"

#include <QPointer>
#include <QTimer>
#include <cstdlib>
#include <cstring>

#include "platform/qt_window/qt_view_window.h"
#include "res/resource_ids.h"
#include "shell/framework/frame_wnd.h"
#include "shell/tavik_view_view.h"

namespace tavik {
namespace {

// Waits for a shown paint of `window` that showed the loaded page, then queues
// the Exit command: the paint's flush to the display finishes first. The page
// must have been drawn before the paint: one decoded behind may be drawn just
// after an empty paint, and before that paint's callback runs.
void ArmOn(QtViewWindow* window, CTavikViewView* view, afx::CFrameWnd* frame) {
  const bool pageInCanvas = view->PageLoaded();
  window->CallAfterNextShownPaint([window, view, frame, pageInCanvas] {
    if (!pageInCanvas) {
      // An empty paint: wait for one with the page, asking for it when the page
      // was drawn meanwhile (its own paint may have been this one).
      if (view->PageLoaded()) window->clientArea()->update();
      ArmOn(window, view, frame);
      return;
    }
    QTimer::singleShot(0, frame, [frame = QPointer<afx::CFrameWnd>(frame)] {
      if (frame) frame->SendCommand(ID_APP_EXIT);
    });
  });
}

}  // namespace

bool QuitAfterFirstPaintRequested() {
  const char* value = std::getenv("TAVIK_QUIT_AFTER_FIRST_PAINT");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

void ExitAfterFirstPaint(afx::CFrameWnd* frame) {
  if (frame == nullptr) return;
  auto* view = dynamic_cast<CTavikViewView*>(frame->GetActiveView());
  QtViewWindow* window = view != nullptr ? view->GetWindow() : nullptr;
  if (window == nullptr) return;
  ArmOn(window, view, frame);
}

}  // namespace tavik
