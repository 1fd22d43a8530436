#include "platform/qt_window/wheel_steps.h"

#include <limits>

namespace tavik {

int WheelSteps::Add(int delta) {
  if ((delta > 0 && remainder_ < 0) || (delta < 0 && remainder_ > 0)) remainder_ = 0;
  // Deltas are small; a sum past the int range is clamped rather than wrapped.
  const long long sum = static_cast<long long>(remainder_) + delta;
  const long long steps = sum / unit_;
  remainder_ = static_cast<int>(sum - steps * unit_);
  if (steps > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (steps < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(steps);
}

}  // namespace tavik
