#include "platform/image/page_problems.h"

#include "platform/image/problem_text.h"

namespace tavik {

void PageProblems::ReportPage(std::uint32_t page, Status status, bool partShown,
                              const std::string& detail) {
  if (!reported_.insert(page).second) return;
  queue_.Add({status, PageProblemText(path_, page, status, partShown, detail)});
}

}  // namespace tavik
