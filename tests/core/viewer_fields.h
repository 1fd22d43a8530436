// The one place outside the viewer core that sets the viewer's fields, for tests
// that start an operation from a state no sequence of operations reaches
// quickly or at all: a pass already running (busy), a percent at a bound, a
// display rectangle or scroll offsets of the test's choosing, a page count past
// the signed range. Every other test drives the viewer through its operations
// and reads it through ViewState.
#pragma once

#include <cstdint>

#include "core/mv_image.h"

namespace tavik::testing {

struct ViewerFields {
  mvImage& v;

  void SetBusy(bool busy) { v.m_bBusy = busy; }
  void SetZoomPercent(double percent) { v.m_dZoomPercent = percent; }
  void SetScroll(std::int32_t x, std::int32_t y) {
    v.m_nScrollX = x;
    v.m_nScrollY = y;
  }
  void SetOrigin(std::int32_t x, std::int32_t y) {
    v.m_nOriginX = x;
    v.m_nOriginY = y;
  }
  void SetDisplaySize(std::int32_t width, std::int32_t height) {
    v.m_nDisplayWidth = width;
    v.m_nDisplayHeight = height;
  }
  void SetBarsShown(bool horizontal, bool vertical) {
    v.m_bHScrollVisible = horizontal;
    v.m_bVScrollVisible = vertical;
  }
  void SetPages(std::uint32_t count, std::uint32_t current) {
    v.m_nFrameCount = count;
    v.m_nCurrentFrame = current;
  }

  // What a load leaves that ViewState does not show.
  bool Loaded() const { return v.m_bLoaded; }
  const Image* PageImage() const { return v.m_pImage.get(); }
  const FrameDimensionId* DimensionIds() const { return v.m_pDimensionIDs.get(); }
};

}  // namespace tavik::testing
