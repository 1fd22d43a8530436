// The viewer object: one open image file, its pages, the zoom, the scroll
// offsets, the display rectangle and the scroll-bar layout, and drawing into the
// view window. One per view; everything runs on the window's thread.
//
// Geometry is in client pixels with the origin at the client area's top-left
// corner. Integer arithmetic forms each product before dividing and truncates
// toward zero; only the zoom percent and the sizes derived from it use doubles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/page_turns.h"
#include "platform/image/frame_dimension.h"
#include "platform/image/image.h"
#include "platform/window/win_types.h"
#include "platform/window/window.h"

namespace tavik {

class mvImage {
 public:
  // Room for this many frame-dimension identifiers (16 bytes each).
  static constexpr std::uint32_t kMaxDimensions = 2000;
  // Client pixels one line step of a scroll bar moves the page, both directions.
  static constexpr std::int32_t kLineStep = 30;

  // `hWnd`: the view window it draws into. `openCodec`: finds the decoder for
  // each file LoadFile opens.
  mvImage(Window* hWnd, CodecOpener openCodec);
  virtual ~mvImage();
  mvImage(const mvImage&) = delete;
  mvImage& operator=(const mvImage&) = delete;

  bool LoadFile(const std::string& path);
  bool GetImageSize(std::int32_t* pWidth, std::int32_t* pHeight);
  bool DrawPage(bool bClear);
  bool FitToWindow();
  void FirstPage();
  void PrevPage();
  void NextPage();
  void LastPage();
  void SelectPage(std::uint32_t index);
  bool ZoomIn();
  bool ZoomOut();
  // Zooms to exactly 100 percent, laid out as a zoom step is.
  bool ActualSize();
  // Zooms to the percent at which the page's width fills the client area's
  // (less the vertical bar when the page is then taller than the client
  // area), laid out as a zoom step is, with the top of the page shown.
  bool FitWidth();
  // Reading with the space bar: a window's height down (up) the page while
  // there is more of it below (above); from the bottom (top) on to the next
  // (previous) page, shown from its top (bottom).
  void ReadForward();
  void ReadBack();
  // Turns the active page by `quarters` quarter turns clockwise (negative:
  // counter-clockwise), with every page after it when `following`, and lays it
  // out as a page change does. Nothing happens with no page to turn.
  void TurnPage(int quarters, bool following);
  // After a load of the same file anew: takes the turns of the pages that still
  // exist, shows page `page` (the last when there are fewer now), and when
  // `zoomed` lays it out at `percent` with the scroll offsets kept where they
  // still fit, as a zoom step does.
  void RestoreView(std::uint32_t page, bool zoomed, double percent, std::int32_t scrollX,
                   std::int32_t scrollY, const PageTurns& turns);
  // Draws every page inverted (`negative`) or as it is from now on; a loaded
  // page is drawn again at once.
  void SetNegative(bool negative);
  bool Negative() const { return m_bNegative; }
  const PageTurns& Turns() const { return m_pageTurns; }
  void OnResize();
  void ScrollHorz(std::uint32_t code, std::int32_t pos);
  void ScrollVert(std::uint32_t code, std::int32_t pos);

  // The data model. The view reads m_hWnd, m_pImage, m_bLoaded, m_bBusy,
  // m_nFrameCount and m_nCurrentFrame and sets m_bBusy around its paint; only the
  // operations above write the rest.
  bool m_bVScrollVisible = false;  // the vertical bar is shown (as last set by the layout)
  bool m_bHScrollVisible = false;  // the horizontal bar is shown
  bool m_bBusy = false;            // a fit, zoom, layout or paint pass is running
  std::string m_strPath;           // path last given to LoadFile
  std::unique_ptr<FrameDimensionId[]> m_pDimensionIDs;  // kMaxDimensions entries; [0] counts pages
  std::uint32_t m_nFrameCount = 0;                      // pages in dimension entry 0
  std::uint32_t m_nCurrentFrame = 0;                    // zero-based page shown
  bool m_bZoomed = false;                               // zoomed since the last fit
  double m_dZoomPercent = 100.0;                        // percent of the corrected natural size
  std::int32_t m_nScrollX = 0;        // client pixels added to m_nOriginX when drawing
  std::int32_t m_nScrollY = 0;        // client pixels added to m_nOriginY when drawing
  SCROLLINFO m_siHorz{};              // last record given to the horizontal bar
  SCROLLINFO m_siVert{};              // last record given to the vertical bar
  Window* const m_hWnd;               // the view window; never changes; not owned
  std::unique_ptr<Image> m_pImage;    // the open image; null until LoadFile
  bool m_bLoaded = false;             // LoadFile has run to its end
  std::int32_t m_nOriginX = 0;        // client pixels, page's left edge before scrolling
  std::int32_t m_nOriginY = 0;        // client pixels, page's top edge before scrolling
  std::int32_t m_nDisplayWidth = 0;   // client pixels, page width as displayed
  std::int32_t m_nDisplayHeight = 0;  // client pixels, page height as displayed
  std::int32_t m_nImageWidth = 0;     // page pixels, corrected natural width of the active page
  std::int32_t m_nImageHeight = 0;    // page pixels, corrected natural height of the active page

 private:
  const CodecOpener m_openCodec;  // handed to each image LoadFile creates
  PageTurns m_pageTurns;          // the user's quarter turns of this file's pages
  bool m_bNegative = false;       // pages are drawn inverted

  // Shows the active page after it changed or turned: laid out afresh when its
  // corrected size differs from the one laid out (fitted, or zoomed at the same
  // percent), else drawn into the same rectangle.
  void ShowActivePage();

  bool ZoomStep(double step);
  // The rest of a zoom step once the percent is settled: sizes the active page
  // from the percent, lays it and the bars out, and redraws.
  void RelayoutZoomed();
  // The client area's width and height in client pixels; a failed read counts as empty.
  struct ClientExtent {
    std::int32_t width = 0;   // client pixels
    std::int32_t height = 0;  // client pixels
  };
  ClientExtent ReadClientExtent() const;
  // Refreshes the natural size and sizes the page to the largest rectangle of its
  // proportions inside the client area, centred, with no scrolling.
  void FitPageToClient();
  // Refreshes the natural size, sizes the page from the zoom percent and lays the
  // page and the bars out, keeping the offsets where they still fit.
  void LayoutZoomedPage();
  // Lays the page and both scroll bars out for a display size, repeating until
  // neither bar changes state. The caller holds m_bBusy and redraws after.
  void LayoutScrollBars(std::int32_t displayWidth, std::int32_t displayHeight);
  // One axis of a layout pass; true when the bar's shown state changed.
  bool LayoutAxis(int bar, std::int32_t display, std::int32_t client, std::int32_t origin,
                  std::int32_t& offset, SCROLLINFO& info, bool& shown);
  // One scroll message along one axis.
  void ScrollAxis(int bar, std::uint32_t code, std::int32_t pos);
  // Scrolls a page taller than the client area to its top or bottom edge and
  // redraws; a page with no vertical bar is left as it is.
  void ShowVerticalEdge(bool top);
};

}  // namespace tavik
