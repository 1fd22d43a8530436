// Every command the view can give the viewer, by name. The toolbar, the keys,
// the system menu, the wheel and the mouse, the scroll bars and the render tool
// all name their command here and run it through ViewDriver::Run; a new command
// is one value here, one case in the driver and one row in each table that
// binds an input to it.
#pragma once

#include <cstdint>

namespace tavik {

enum class ViewCommand : std::uint8_t {
  // Pages: the first, the one before, the one after, the last; SelectPage goes
  // to the argument's zero-based `page` (past the last page, nothing).
  PageFirst,
  PagePrev,
  PageNext,
  PageLast,
  SelectPage,
  // Zoom: a step up or down; fit the page to the window again (ending a zoom);
  // exactly 100% (one page pixel a client pixel, corrected size); the page's
  // width filling the client area's, top of the page shown.
  ZoomIn,
  ZoomOut,
  FitToWindow,
  ActualSize,
  FitWidth,
  // Reading: a window's height down (up) the page; at its bottom (top), on to
  // the next (previous) page from its top (bottom).
  ReadForward,
  ReadBack,
  // Quarter turns of the active page, or of it and every page after it.
  TurnClockwise,
  TurnCounterClockwise,
  TurnClockwiseFromHere,
  TurnCounterClockwiseFromHere,
  // Every page drawn inverted, or as it is again: a toggle of the window's.
  Negative,
  // The file read again as it is now, keeping the page, zoom, scroll and turns.
  Reload,
  // A request to the horizontal or the vertical bar: the argument's `code`
  // and `position`.
  ScrollHorz,
  ScrollVert,
  Count,  // not a command: how many there are
};

// What a command takes beyond its name; commands that take nothing ignore it.
struct CommandArgument {
  std::uint32_t page = 0;     // SelectPage: zero-based page index
  std::uint32_t code = 0;     // ScrollHorz, ScrollVert: the request code (SB_*)
  std::int32_t position = 0;  // ScrollHorz, ScrollVert: the thumb position

  static constexpr CommandArgument Page(std::uint32_t index) { return {index, 0, 0}; }
  static constexpr CommandArgument Scroll(std::uint32_t requestCode, std::int32_t thumb = 0) {
    return {0, requestCode, thumb};
  }
};

}  // namespace tavik
