/*
 * Builds a TIFF-only codec opener whose option callbacks report back here. Each page decoded on
 * the caller's thread bumps a counter. Each idle change of the background decoder is stored and
 * broadcast so that WaitForIdle can block on it. The callbacks and the readers share one mutex.
 */
#include "tests/support/decode_watch.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/codecs/codec_list.h"
#include "platform/tiff/tiff_codec.h"

namespace tavik::testing {

DecodeWatch::DecodeWatch() : DecodeWatch(TiffCodecOptions{}.settleTime) {}

DecodeWatch::DecodeWatch(std::chrono::milliseconds settleTime, bool decodeFirstPageAtOnce)
    : settleTime_(settleTime), decodeFirstPageAtOnce_(decodeFirstPageAtOnce) {}

CodecOpener DecodeWatch::Opener() {
  TiffCodecOptions options;
  options.settleTime = settleTime_;
  options.decodeFirstPageAtOnce = decodeFirstPageAtOnce_;
  options.decodedOnCallerThread = [this](std::uint32_t) {
    const std::lock_guard lock(mutex_);
    ++callerDecodes_;
  };
  // Notifies after releasing the lock, so a woken waiter can take the mutex at once.
  options.backgroundIdle = [this](bool idle) {
    {
      const std::lock_guard lock(mutex_);
      idle_ = idle;
    }
    changed_.notify_all();
  };
  return CodecListOpener(ImageCodecs({}, std::move(options)));
}

bool DecodeWatch::WaitForIdle(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [this] { return idle_; });
}

std::uint32_t DecodeWatch::CallerDecodes() const {
  const std::lock_guard lock(mutex_);
  return callerDecodes_;
}

}  // namespace tavik::testing
