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

// Waits for a shown paint of `window` after which the view has a loaded page,
// then queues the Exit command: the paint's flush to the display finishes first.
void ArmOn(QtViewWindow* window, CTavikViewView* view, afx::CFrameWnd* frame) {
  window->CallAfterNextShownPaint([window, view, frame] {
    if (!view->PageLoaded()) {
      ArmOn(window, view, frame);  // an empty paint: wait for the page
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
