// A window-message target that records what the window sends.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/window/window.h"

namespace tavik::testing {

// One recorded scroll call. The defaulted == lets tests compare whole recorded vectors at once.
struct ScrollMessage {
  int bar;  // SB_HORZ or SB_VERT
  std::uint32_t code;
  std::int32_t pos;
  bool operator==(const ScrollMessage&) const = default;
};

// Each handler first stores its message and then calls the optional hook, so a hook finds its own
// message already recorded.
class RecordingTarget final : public WindowMessages {
 public:
  void OnSize(std::int32_t w, std::int32_t h) override {
    sizes.push_back({w, h});
    if (onSize) onSize(w, h);
  }
  void OnPaint() override { ++paints; }
  void OnHScroll(std::uint32_t code, std::int32_t pos) override {
    scrolls.push_back({SB_HORZ, code, pos});
    if (onScroll) onScroll(scrolls.back());
  }
  void OnVScroll(std::uint32_t code, std::int32_t pos) override {
    scrolls.push_back({SB_VERT, code, pos});
    if (onScroll) onScroll(scrolls.back());
  }

  struct Size {
    std::int32_t w, h;
    bool operator==(const Size&) const = default;
  };
  std::vector<Size> sizes;
  std::vector<ScrollMessage> scrolls;
  // Paints are counted but carry no data.
  int paints = 0;
  std::function<void(std::int32_t, std::int32_t)> onSize;
  std::function<void(const ScrollMessage&)> onScroll;
};

}  // namespace tavik::testing
