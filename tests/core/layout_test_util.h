// Helpers for tests of the scroll-bar layout: a window that counts the layout's
// passes, and a check of what a settled layout promises on each axis.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/mv_image.h"
#include "core/view_state.h"
#include "platform/codecs/codec_list.h"
#include "platform/window/sim_window.h"
#include "tests/core/viewer_fields.h"
#include "tools/headless/headless_view.h"

namespace tavik::testing {

// Hands every call on to a simulated window, counts the client-area reads (the
// layout reads the client area once at the start of each pass) and logs the
// scroll-bar calls in order, e.g. "info H", "range V 0 900", "pos H 12", "show V 1".
class CountingWindow final : public Window {
 public:
  explicit CountingWindow(SimWindow& inner) : inner_(inner) {}
  void SetMessageTarget(WindowMessages* target) override { inner_.SetMessageTarget(target); }
  bool GetClientRect(RECT* rect) const override {
    ++clientReads;
    return inner_.GetClientRect(rect);
  }
  bool ShowScrollBar(int bar, bool show) override {
    Log("show", bar, show ? " 1" : " 0");
    return inner_.ShowScrollBar(bar, show);
  }
  int SetScrollInfo(int bar, const SCROLLINFO& info, bool redraw) override {
    Log("info", bar, redraw ? "" : " noredraw");
    return inner_.SetScrollInfo(bar, info, redraw);
  }
  bool SetScrollRange(int bar, std::int32_t minPos, std::int32_t maxPos, bool redraw) override {
    Log("range", bar,
        " " + std::to_string(minPos) + " " + std::to_string(maxPos) + (redraw ? "" : " noredraw"));
    return inner_.SetScrollRange(bar, minPos, maxPos, redraw);
  }
  std::int32_t SetScrollPos(int bar, std::int32_t pos, bool redraw) override {
    Log("pos", bar, " " + std::to_string(pos) + (redraw ? "" : " noredraw"));
    return inner_.SetScrollPos(bar, pos, redraw);
  }
  Framebuffer& Canvas() override { return inner_.Canvas(); }
  void NoteSurfaceOpened() override { inner_.NoteSurfaceOpened(); }
  void NoteSurfaceCleared() override { inner_.NoteSurfaceCleared(); }
  void Present() override { inner_.Present(); }

  mutable int clientReads = 0;
  std::vector<std::string> calls;

 private:
  void Log(const char* what, int bar, const std::string& rest) {
    calls.push_back(std::string(what) + (bar == SB_HORZ ? " H" : " V") + rest);
  }
  SimWindow& inner_;
};

// Puts the window's bars and the viewer's flags into a start state without
// letting the size messages this sends lay anything out.
inline void SetBars(SimWindow& window, mvImage& viewer, bool hShown, bool vShown) {
  ViewerFields{viewer}.SetBusy(true);
  window.ShowScrollBar(SB_HORZ, hShown);
  window.ShowScrollBar(SB_VERT, vShown);
  ViewerFields{viewer}.SetBusy(false);
  ViewerFields{viewer}.SetBarsShown(hShown, vShown);
}

// What a settled layout promises along each axis: the page centred by its
// origin; a bar exactly where the page is larger than the client area, with
// range 0..display, page = client extent and the thumb at |origin + offset|; the
// offset inside its bounds, or 0 where there is no bar; the flag equal to the
// bar's state. Running the layout again would change nothing. Scrolling moves
// the thumb without touching the kept records, so after a scroll only the
// range and page of the records still match the bar.
enum class Since { Layout, Scroll };
inline void ExpectSettled(const SimWindow& window, const mvImage& v, Since since = Since::Layout) {
  // 64-bit arithmetic: pages may be displayed up to the largest 32-bit width.
  struct Axis {
    int bar;
    std::int64_t client, display, origin, offset;
    bool flag;
    const SCROLLINFO& info;
  };
  for (const Axis& a :
       {Axis{SB_HORZ, window.clientWidth(), StateOf(v).displayWidth, StateOf(v).originX,
             StateOf(v).scrollX, StateOf(v).hBarShown, StateOf(v).hBar},
        Axis{SB_VERT, window.clientHeight(), StateOf(v).displayHeight, StateOf(v).originY,
             StateOf(v).scrollY, StateOf(v).vBarShown, StateOf(v).vBar}}) {
    SCOPED_TRACE(a.bar == SB_HORZ ? "horizontal" : "vertical");
    const SimBarState& bar = window.bar(a.bar);
    EXPECT_EQ(a.origin, (a.client - a.display) / 2);
    EXPECT_EQ(a.flag, bar.shown);
    EXPECT_EQ(bar.shown, a.display > a.client);
    if (!bar.shown) {
      EXPECT_EQ(a.offset, 0);
      continue;
    }
    EXPECT_GE(a.offset, a.client - a.origin - a.display - 1);
    EXPECT_LE(a.offset, std::abs(a.origin));
    const std::int64_t pos = std::abs(a.origin + a.offset);
    EXPECT_EQ(bar.min, 0);
    EXPECT_EQ(bar.max, a.display);
    EXPECT_EQ(bar.page, a.client);
    EXPECT_EQ(bar.pos, pos);
    EXPECT_GE(pos, 0);
    EXPECT_LE(pos, a.display - a.client + 1);
    EXPECT_EQ(a.info.cbSize, 28u);
    EXPECT_EQ(a.info.fMask, 7u);
    EXPECT_EQ(a.info.nMin, 0);
    EXPECT_EQ(a.info.nMax, a.display);
    EXPECT_EQ(a.info.nPage, a.client);
    if (since == Since::Layout) {
      EXPECT_EQ(a.info.nPos, pos);
    }
  }
}

// Lays a page out at exactly its natural size: a zoom step from 90 to 100 percent.
inline void ZoomToNaturalSize(mvImage& viewer) {
  ViewerFields{viewer}.SetZoomPercent(90.0);
  viewer.ZoomIn();
}

}  // namespace tavik::testing
