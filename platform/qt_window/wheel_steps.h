// Wheel turns counted in whole steps. Wheels report a notch as 120; touchpads and
// fine wheels report fractions of that, or pixels. What does not make a whole
// step yet is kept for the next report, so slow, small movements still add up.
#pragma once

namespace tavik {

class WheelSteps {
 public:
  // `unit`: the delta of one step (at least 1).
  explicit WheelSteps(int unit) : unit_(unit > 0 ? unit : 1) {}

  // Adds a delta; returns the whole steps it completes, positive for a positive
  // delta. Turning back drops what was kept, so the turn is answered at once.
  int Add(int delta);
  void Reset() { remainder_ = 0; }

 private:
  int unit_;
  int remainder_ = 0;
};

}  // namespace tavik
