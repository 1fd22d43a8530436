// What tavikview-render says of a run besides its outputs: each problem the
// viewer's image met (a file that cannot be opened, a page damaged, too large or
// stored in a way that cannot be shown), printed on standard error as it is met,
// one line each, and the exit status that follows from them.
#pragma once

#include <cstdio>
#include <vector>

#include "platform/image/image_problem.h"

namespace tavik::render {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // an output could not be written
inline constexpr int kExitUsage = 2;    // the command line is wrong
// The outputs were written, but the file, or a page that was drawn, could not
// be shown in full.
inline constexpr int kExitNotShownInFull = 3;

class ProblemReport {
 public:
  explicit ProblemReport(std::FILE* out = stderr) : out_(out) {}

  // Prints each of `problems`, oldest first.
  void Take(const std::vector<ImageProblem>& problems);
  int count() const { return count_; }
  // The status of a run whose outputs were all written.
  int ExitStatus() const { return count_ > 0 ? kExitNotShownInFull : kExitOk; }

 private:
  std::FILE* out_;
  int count_ = 0;
};

}  // namespace tavik::render
