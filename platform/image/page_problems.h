// What one open file's codec has to tell the user, in the order met: problems
// of the whole file, and each page's problem once, however often the user
// comes back to the page. Every codec reports through one of these, so a page
// reads and is told alike whatever its format.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/image/image_problem.h"
#include "platform/image/status.h"

namespace tavik {

class PageProblems {
 public:
  // `path`: the file, as the problems name it.
  explicit PageProblems(std::string path) : path_(std::move(path)) {}

  // A problem of the file as a whole, told as given.
  void AddFileProblem(ImageProblem problem) { queue_.Add(std::move(problem)); }

  // Page `page` (counted from 0) failed with `status`; worded as PageProblemText
  // words it. Nothing is added when that page has been reported already.
  void ReportPage(std::uint32_t page, Status status, bool partShown,
                  const std::string& detail = {});

  // Page `page`'s colour profile cannot be used and the page is shown without
  // it; told as PageProfileText words it, unless that page was reported already.
  void ReportUnusableProfile(std::uint32_t page);

  // The next problem not yet taken, each once; nullopt when there is none.
  std::optional<ImageProblem> Take() { return queue_.Take(); }

 private:
  std::string path_;
  std::set<std::uint32_t> reported_;
  ProblemQueue queue_;
};

}  // namespace tavik
