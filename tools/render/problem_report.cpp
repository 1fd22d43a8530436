#include "tools/render/problem_report.h"

namespace tavik::render {

void ProblemReport::Take(const std::vector<ImageProblem>& problems) {
  for (const ImageProblem& problem : problems) {
    // Problem texts are one line each already (file names are made printable).
    std::fprintf(out_, "tavikview-render: %s\n", problem.message.c_str());
    ++count_;
  }
  std::fflush(out_);
}

}  // namespace tavik::render
