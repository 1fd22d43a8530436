// Every command the view can give the viewer, by name. The toolbar, the keys,
// the system menu, the wheel and the mouse, the scroll bars and the render tool
// all name their command here and run it through ViewDriver::Run; a new command
// is one value here, one case in the driver and one row in each table that
// binds an input to it.
#pragma once

#include <cstdint>

namespace tavik {

enum class ViewCommand : std::uint8_t {
  PageFirst,      // the first page
  PagePrev,       // the page before the active one
  PageNext,       // the page after the active one
  PageLast,       // the last page
  SelectPage,     // the page at the argument's zero-based `page`; past the last, nothing
  ZoomIn,         // a zoom step up
  ZoomOut,        // a zoom step down
  FitToWindow,    // fit the page to the window again, ending a zoom
  ActualSize,     // zoom to exactly 100%: one page pixel a client pixel (corrected size)
  FitWidth,       // zoom so the page's width fills the client area's, top of the page shown
  ReadForward,    // a window's height down the page; at its bottom, the next page from its top
  ReadBack,       // a window's height up the page; at its top, the previous page from its bottom
  TurnClockwise,  // the active page a quarter turn clockwise
  TurnCounterClockwise,          // the active page a quarter turn counter-clockwise
  TurnClockwiseFromHere,         // the active page and every page after it, clockwise
  TurnCounterClockwiseFromHere,  // the same, counter-clockwise
  Reload,      // open the file again as it is now, keeping the page, zoom, scroll and turns
  ScrollHorz,  // a request to the horizontal bar: the argument's `code` and `position`
  ScrollVert,  // a request to the vertical bar: likewise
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
