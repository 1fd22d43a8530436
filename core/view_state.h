// A value snapshot of the viewer: what the page, the zoom, the display
// rectangle and the scroll bars are at one moment, read through the driver
// (ViewDriver::State). Displays outside the core (the window's indicators, the
// render tool's state lines, the tests) read this, never the viewer's fields.
//
// Three coordinate spaces, each named in every field and conversion:
// - page: pixels of the active page at its corrected natural size (both axes at
//   the same dots per inch), origin at the page's top-left corner;
// - display: pixels of the page as displayed (the zoomed or fitted rectangle),
//   origin at its top-left corner;
// - client: pixels of the window's client area, origin at its top-left corner.
// The page is drawn at origin + scroll in client pixels, stretched to the
// display size.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window/win_types.h"

namespace tavik {

struct ViewPoint {
  double x = 0.0;
  double y = 0.0;
  bool operator==(const ViewPoint&) const = default;
};

struct ViewState {
  bool ready = false;              // a viewer with a window and an image has loaded a file
  bool busy = false;               // a fit, zoom, layout or paint pass is running
  std::string path;                // the file last given to the viewer to load
  std::uint32_t pageCount = 0;     // pages of the open file
  std::uint32_t page = 0;          // zero-based active page
  double zoomPercent = 100.0;      // percent of the corrected natural size
  bool zoomed = false;             // zoomed since the last fit
  bool negative = false;           // pages are drawn inverted
  std::int32_t pageWidth = 0;      // page pixels: corrected natural width of the active page
  std::int32_t pageHeight = 0;     // page pixels: corrected natural height
  std::int32_t displayWidth = 0;   // client pixels: page width as displayed
  std::int32_t displayHeight = 0;  // client pixels: page height as displayed
  std::int32_t originX = 0;        // client pixels: page's left edge before scrolling
  std::int32_t originY = 0;        // client pixels: page's top edge before scrolling
  std::int32_t scrollX = 0;        // client pixels added to originX when drawing
  std::int32_t scrollY = 0;        // client pixels added to originY when drawing
  std::int32_t clientWidth = 0;    // client pixels: the client area as the window gives it
  std::int32_t clientHeight = 0;   // client pixels
  bool hBarShown = false;          // the horizontal bar is shown (as the layout last set it)
  bool vBarShown = false;          // the vertical bar is shown
  SCROLLINFO hBar{};               // the record last given to the horizontal bar
  SCROLLINFO vBar{};               // the record last given to the vertical bar

  // The display rectangle's top-left corner in client pixels: origin plus scroll.
  std::int32_t DisplayLeft() const;
  std::int32_t DisplayTop() const;

  // Page pixels <-> display pixels: the stretch from the corrected natural
  // size to the display size.
  ViewPoint PageToDisplay(ViewPoint onPage) const;
  ViewPoint DisplayToPage(ViewPoint display) const;
  // Display pixels <-> client pixels: the shift by origin plus scroll.
  ViewPoint DisplayToClient(ViewPoint display) const;
  ViewPoint ClientToDisplay(ViewPoint client) const;
  // Page pixels <-> client pixels: both of the above.
  ViewPoint PageToClient(ViewPoint onPage) const;
  ViewPoint ClientToPage(ViewPoint client) const;
};

class mvImage;

// The state of `viewer` now, but for `ready` and the client size, which the
// driver adds (reading the client area is a call on the window).
ViewState StateOf(const mvImage& viewer);

}  // namespace tavik
