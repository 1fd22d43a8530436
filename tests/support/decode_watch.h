// A codec opener for tests and benchmarks that watches the TIFF codec it opens:
// how many pages it decoded on the caller's thread, and whether its background
// decoder is idle. It opens TIFF files as the viewer's own opener does, with a
// settle time of the caller's choice.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/image/image.h"

namespace tavik::testing {

class DecodeWatch {
 public:
  // The viewer's own settle time unless told otherwise.
  DecodeWatch();
  // `decodeFirstPageAtOnce`: as TiffCodecOptions::decodeFirstPageAtOnce.
  explicit DecodeWatch(std::chrono::milliseconds settleTime, bool decodeFirstPageAtOnce = false);
  DecodeWatch(const DecodeWatch&) = delete;
  DecodeWatch& operator=(const DecodeWatch&) = delete;

  // Opens TIFF files only, each codec reporting to this watch. The watch must
  // outlive every codec it opened, and watches one codec at a time.
  CodecOpener Opener();

  // Waits at most `limit` until the background decoder has nothing queued or
  // running (a page decoded ahead is then ready to be handed over); true when
  // idle. A codec that has started no background decoder is idle.
  bool WaitForIdle(std::chrono::milliseconds limit = std::chrono::seconds(60));
  // Pages decoded on the caller's thread so far.
  std::uint32_t CallerDecodes() const;

 private:
  const std::chrono::milliseconds settleTime_;
  const bool decodeFirstPageAtOnce_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool idle_ = true;
  std::uint32_t callerDecodes_ = 0;
};

}  // namespace tavik::testing
