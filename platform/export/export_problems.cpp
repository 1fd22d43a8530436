/*
 * Collects page numbers in a set, so repeated reports of one page give one line, and turns them
 * into messages counted from 1 in ascending page order.
 */
#include "platform/export/export_problems.h"

#include "platform/image/file_access.h"

namespace tavik {

void ExportProblems::PageNotRead(std::uint32_t page) {
  pages_.insert(page);
}

std::vector<std::string> ExportProblems::Lines() const {
  std::vector<std::string> lines;
  for (const std::uint32_t page : pages_) {
    lines.push_back(DisplayPath(source_) + ": page " + std::to_string(std::uint64_t{page} + 1) +
                    " could not be read in full; what could be read was exported");
  }
  return lines;
}

}  // namespace tavik
