#include "shell/timing_log.h"

#include <chrono>

namespace tavik {

// Debug lines off by default; warnings and above as any category.
Q_LOGGING_CATEGORY(lcViewTiming, "tavikview.view", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPaneTiming, "tavikview.pane", QtInfoMsg)

double MonotonicMs() {
  // steady_clock is CLOCK_MONOTONIC on Linux.
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration<double, std::milli>(now).count();
}

}  // namespace tavik
