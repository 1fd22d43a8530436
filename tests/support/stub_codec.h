// A scripted image codec for tests of cases no real file can express: more frame
// dimensions than a caller's buffer, a page width of 0, failing or odd queries,
// pages larger than memory. It decodes nothing; a draw records its rectangle and
// paints the visible part of it in one colour.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/image/image.h"
#include "platform/image/image_codec.h"

namespace tavik::testing {

struct StubScript {
  std::vector<FrameDimensionId> dimensions{kFrameDimensionPage};
  std::uint32_t frameCount = 1;  // frames of dimension entry 0
  FrameInfo info{.width = 100, .height = 100, .xDpi = 72.0f, .yDpi = 72.0f};
  // Which calls of ActiveFrameInfo fail, counted from 0 in call order; a caller
  // reading a page's facts makes one call.
  std::vector<int> failingInfoCalls;
  Argb paint = 0xFF2040C0u;  // colour a draw paints
};

// What the codec saw, shared with the test after the codec itself has been handed over.
struct StubLog {
  int infoCalls = 0;
  std::vector<std::uint32_t> selectedFrames;
  struct Rect {
    std::int32_t x, y, width, height;
  };
  std::vector<Rect> draws;
};

class StubCodec final : public ImageCodec {
 public:
  StubCodec(StubScript script, std::shared_ptr<StubLog> log)
      : script_(std::move(script)), log_(std::move(log)) {}

  const std::vector<FrameDimensionId>& Dimensions() const override { return script_.dimensions; }

  std::uint32_t FrameCount(const FrameDimensionId& dimension) const override {
    return !script_.dimensions.empty() && dimension == script_.dimensions[0] ? script_.frameCount
                                                                             : 0;
  }

  Status SelectFrame(const FrameDimensionId&, std::uint32_t index) override {
    log_->selectedFrames.push_back(index);
    return index < script_.frameCount ? Status::Ok : Status::InvalidParameter;
  }

  Status ActiveFrameInfo(FrameInfo* info) const override {
    const int call = log_->infoCalls++;
    const auto& failing = script_.failingInfoCalls;
    if (std::find(failing.begin(), failing.end(), call) != failing.end()) return Status::Damaged;
    *info = script_.info;
    return Status::Ok;
  }

  Status DrawScaled(Framebuffer& target, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height) override {
    log_->draws.push_back({x, y, width, height});
    // The visible part, in 64 bits: the rectangle may reach past the 32-bit range.
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + width, target.width());
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + height, target.height());
    for (std::int64_t row = top; row < bottom; ++row) {
      Argb* pixels = target.row(static_cast<std::int32_t>(row));
      for (std::int64_t col = left; col < right; ++col) pixels[col] = script_.paint;
    }
    return Status::Ok;
  }

  std::optional<ImageProblem> TakeProblem() override { return std::nullopt; }

 private:
  StubScript script_;
  std::shared_ptr<StubLog> log_;
};

// A codec opener that gives every file a fresh StubCodec with this script.
inline CodecOpener StubOpener(StubScript script, std::shared_ptr<StubLog> log) {
  return [script = std::move(script), log = std::move(log)](const std::string&, Status*,
                                                            std::string*) {
    return std::make_unique<StubCodec>(script, log);
  };
}

}  // namespace tavik::testing
