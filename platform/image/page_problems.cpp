/*
 * Queues a page's problem only when that page has not yet been reported, and both report kinds
 * share one set of pages, so whichever comes first for a page suppresses later ones.
 */
#include "platform/image/page_problems.h"

#include "platform/image/problem_text.h"

namespace tavik {

void PageProblems::ReportPage(std::uint32_t page, Status status, bool partShown,
                              const std::string& detail) {
  // insert's second is false when the page is already in the set.
  if (!reported_.insert(page).second) return;
  queue_.Add({status, PageProblemText(path_, page, status, partShown, detail)});
}

void PageProblems::ReportUnusableProfile(std::uint32_t page) {
  if (!reported_.insert(page).second) return;
  queue_.Add({Status::Damaged, PageProfileText(path_, page)});
}

}  // namespace tavik
