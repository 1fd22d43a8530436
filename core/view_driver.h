// What the view does with the viewer object: creates it at the initial update,
// hands it paint and size, and runs every view command (ViewCommand) through one
// entry behind the ready check. Problems the image found are handed to the
// owner's sink once per dispatch, here and nowhere else. Toolkit-free, so the
// desktop view and the headless tools share one copy of these guards.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/mv_image.h"
#include "core/view_command.h"
#include "core/view_state.h"
#include "platform/image/image_problem.h"
#include "platform/window/window.h"

namespace tavik {

class ViewDriver {
 public:
  // Told each problem the image found (file not found, unreadable, damaged
  // page...), oldest first, at the end of the dispatch that met it.
  using ProblemSink = std::function<void(const ImageProblem&)>;

  // `openCodec`: finds the decoder for each file the viewer opens. `problems`:
  // where problems go; without one they wait in the image for TakeProblems.
  explicit ViewDriver(CodecOpener openCodec, ProblemSink problems = {});

  // The view's initial update: replaces any earlier viewer object with a new one
  // on `window` (when there is a window), loads `path` when it is not empty and
  // fits when the viewer is then ready.
  void InitialUpdate(Window* window, const std::string& path);

  // The viewer object exists, has a window and an image, and has loaded a file.
  bool Ready() const;
  // A fit, zoom, layout or paint pass of the viewer is running.
  bool Busy() const;

  void Paint();  // skipped while the viewer is busy
  void Size();   // after the window's default size processing

  // Runs `command` on the viewer when it is ready; otherwise does nothing.
  // False when nothing was done: the viewer was not ready, or a reload found
  // the file not (yet) readable.
  bool Run(ViewCommand command, CommandArgument argument = {});
  // The enabled state `command`'s controls should show, or nullopt to leave
  // them alone (then they stay enabled, and the command does what Run does).
  std::optional<bool> Enabled(ViewCommand command) const;

  // The viewer's state now; all zero and not ready before the first initial update.
  ViewState State() const;

  // The open image, for drawing the page elsewhere than the window (the
  // thumbnailer); null before a file is loaded.
  Image* PageImage();
  // The problems still waiting in the image, oldest first (none when a sink
  // takes them).
  std::vector<ImageProblem> TakeProblems();

  // The viewer object, for calling its operations directly; null until the
  // first initial update.
  mvImage* viewer() { return m_pMvImage.get(); }
  const mvImage* viewer() const { return m_pMvImage.get(); }

 private:
  // Hands the problems found so far to the sink, when there is one.
  void ReportProblems();
  // Loads the viewer's file anew, as the initial update does, and puts the
  // page, zoom, scroll offsets and turns back. A file that does not open now
  // (caught half written, say) leaves the old viewer as it was, and nothing is
  // reported: false.
  bool Reload();

  CodecOpener m_openCodec;              // handed to every viewer object made here
  ProblemSink m_problems;               // may be empty
  std::unique_ptr<mvImage> m_pMvImage;  // owned; null until the first initial update
  bool m_negative = false;  // the window's negative view, handed to each new viewer object
};

}  // namespace tavik
