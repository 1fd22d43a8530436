#include "shell/folder_order.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace tavik {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

char Folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// -1, 0 or 1 as the run of digits at the front of `a` is less than, equal to
// or greater than that of `b` by value; each run is consumed. The first pair of
// runs whose lengths differ (leading zeros) sets `zerosTie` (-1: `a`'s shorter).
int CompareNumbers(std::string_view& a, std::string_view& b, int& zerosTie) {
  auto take = [](std::string_view& s) {
    std::size_t end = 0;
    while (end < s.size() && IsDigit(s[end])) ++end;
    std::string_view run = s.substr(0, end);
    s.remove_prefix(end);
    return run;
  };
  std::string_view x = take(a);
  std::string_view y = take(b);
  const std::size_t xLength = x.size();
  const std::size_t yLength = y.size();
  while (x.size() > 1 && x.front() == '0') x.remove_prefix(1);
  while (y.size() > 1 && y.front() == '0') y.remove_prefix(1);
  // The first difference in leading zeros decides between names otherwise equal.
  if (zerosTie == 0 && xLength != yLength) zerosTie = xLength < yLength ? -1 : 1;
  if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
  const int c = x.compare(y);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
  const std::string_view wholeA = a;
  const std::string_view wholeB = b;
  int zerosTie = 0;
  while (!a.empty() && !b.empty()) {
    if (IsDigit(a.front()) && IsDigit(b.front())) {
      if (const int c = CompareNumbers(a, b, zerosTie); c != 0) return c < 0;
      continue;
    }
    const char x = Folded(a.front());
    const char y = Folded(b.front());
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    a.remove_prefix(1);
    b.remove_prefix(1);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  if (zerosTie != 0) return zerosTie < 0;
  return wholeA < wholeB;
}

std::optional<std::filesystem::path> NeighbourFile(const std::filesystem::path& current,
                                                   FolderStep step, const FileReadable& readable) {
  namespace fs = std::filesystem;
  const fs::path folder = current.has_parent_path() ? current.parent_path() : fs::path(".");
  const std::string name = current.filename().string();
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string other = it->path().filename().string();
    if (other.empty() || other.front() == '.' || other == name) continue;
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;  // follows links, as opening does
    names.push_back(std::move(other));
  }
  if (ec) return std::nullopt;
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
  // Where the current name stands: every name before it sorts less.
  const auto at = std::lower_bound(
      names.begin(), names.end(), name,
      [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
  if (step == FolderStep::Next) {
    for (auto it = at; it != names.end(); ++it) {
      if (readable(folder / *it)) return folder / *it;
    }
  } else {
    for (auto it = std::make_reverse_iterator(at); it != names.rend(); ++it) {
      if (readable(folder / *it)) return folder / *it;
    }
  }
  return std::nullopt;
}

}  // namespace tavik
