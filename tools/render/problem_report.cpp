#include "tools/render/problem_report.h"

#include "platform/image/image.h"

namespace tavik::render {

void ProblemReport::Take(Image* image) {
  if (image == nullptr) return;
  while (const auto problem = image->TakeProblem()) {
    // Problem texts are one line each already (file names are made printable).
    std::fprintf(out_, "tavikview-render: %s\n", problem->message.c_str());
    ++count_;
  }
  std::fflush(out_);
}

}  // namespace tavik::render
