// What the image layer tells the user about: a file that cannot be opened, a
// page that is damaged or cannot be decoded. Codecs queue problems as they meet
// them; the viewer's owner takes each one once and shows it.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "platform/image/status.h"

namespace tavik {

// Something the user should be told about: which file, which page, and why.
struct ImageProblem {
  Status status = Status::Ok;
  std::string message;  // one line naming the file (and the page where it applies)
};

// Problems waiting to be reported, oldest first; each is taken once.
class ProblemQueue {
 public:
  void Add(ImageProblem problem) { problems_.push_back(std::move(problem)); }
  std::optional<ImageProblem> Take() {
    if (problems_.empty()) return std::nullopt;
    ImageProblem problem = std::move(problems_.front());
    problems_.pop_front();
    return problem;
  }

 private:
  std::deque<ImageProblem> problems_;
};

}  // namespace tavik
