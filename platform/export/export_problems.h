// The pages of one export that could not be read in full, each named once
// however often its data is asked for.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace tavik {

class ExportProblems {
 public:
  explicit ExportProblems(std::string source) : source_(std::move(source)) {}

  // Page `page` (from 0) was not read in full.
  void PageNotRead(std::uint32_t page);
  // "FILE: page N could not be read in full; ...", in page order.
  std::vector<std::string> Lines() const;

 private:
  std::string source_;
  std::set<std::uint32_t> pages_;
};

}  // namespace tavik
