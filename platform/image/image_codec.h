// The decoder behind an Image. One implementation per family of formats (TIFF
// through libtiff; other formats through their own readers); Image::Open picks
// one by the file's content, not its name.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/image/frame_dimension.h"
#include "platform/image/frame_info.h"
#include "platform/image/image_problem.h"
#include "platform/image/status.h"
#include "platform/raster/framebuffer.h"

namespace tavik {

class ImageCodec {
 public:
  virtual ~ImageCodec() = default;

  // Frame dimensions in the order they are listed; entry 0 is where pages count.
  virtual const std::vector<FrameDimensionId>& Dimensions() const = 0;
  virtual std::uint32_t FrameCount(const FrameDimensionId& dimension) const = 0;
  virtual Status SelectFrame(const FrameDimensionId& dimension, std::uint32_t index) = 0;
  virtual Status ActiveFrameInfo(FrameInfo* info) const = 0;
  // As Image::DrawScaled.
  virtual Status DrawScaled(Framebuffer& target, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height) = 0;
  virtual std::optional<ImageProblem> TakeProblem() = 0;
};

}  // namespace tavik
