// The decoder behind an Image. One implementation per family of formats (TIFF
// through libtiff; other formats through their own readers); Image::Open picks
// one by the file's content, not its name.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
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
  // From now on a page not at hand when it is drawn is decoded on a background
  // thread (where the codec has one and a second core to run it), so the caller
  // stays free for its user: that draw draws nothing and the page is pending;
  // `pageReady` is called on the background thread once the decode has ended
  // (it must be quick and must not call the codec), and the next draw shows the
  // page. A page the background thread gave nothing for is decoded by that next
  // draw. A codec that cannot decode behind ignores this.
  virtual void DecodeBehind(std::function<void()> pageReady) { (void)pageReady; }
  // From now on, once `abandon` is raised (from any thread), the decodes of
  // this codec's draws stop between strips, tiles and cells, and a draw under
  // way returns with what it has drawn: for an owner that drops the codec on
  // another thread and must not wait for a whole page. `abandon` must outlive
  // the codec. A codec that cannot stop early ignores this.
  virtual void StopWhen(const std::atomic<bool>* abandon) { (void)abandon; }
  // As Image::ActivePagePending.
  virtual bool ActivePagePending() const { return false; }
};

}  // namespace tavik
