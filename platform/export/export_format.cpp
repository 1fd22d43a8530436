/*
 * Tells an export's format from the suffix of the name it is written to, and reads the user's page
 * span, turning pages counted from 1 into a PageSpan counted from 0. Both give nullopt when the
 * text does not fit, rather than guessing.
 */
#include "platform/export/export_format.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tavik {
namespace {

bool EndsWithNoCase(const std::string& text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  // Compares the last suffix.size() characters after tolower on each, so "SCAN.TIFF" matches
  // ".tiff"; the size check above keeps text.end() minus the suffix inside the string.
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<long>(suffix.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

// A page number as the user writes it: digits only, 1 or more.
std::optional<std::uint32_t> PageNumber(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars takes no sign and stops at the first non-digit, so "3a" leaves end short and fails;
  // a number too big for 32 bits gives an error, and 0 is refused because pages start at 1.
  if (error != std::errc() || end != digits.data() + digits.size() || value == 0) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<ExportFormat> ExportFormatOf(const std::string& path) {
  if (EndsWithNoCase(path, ".tif") || EndsWithNoCase(path, ".tiff")) return ExportFormat::Tiff;
  if (EndsWithNoCase(path, ".pdf")) return ExportFormat::Pdf;
  if (EndsWithNoCase(path, ".png")) return ExportFormat::Png;
  return std::nullopt;
}

std::optional<PageSpan> ParsePageSpan(const std::string& text) {
  const std::string_view all(text);
  const std::size_t dash = all.find('-');
  const auto first = PageNumber(all.substr(0, dash));
  // With no dash, npos makes the whole text the first page and last repeats it; an empty side such
  // as "3-" fails in PageNumber.
  const auto last = dash == std::string_view::npos ? first : PageNumber(all.substr(dash + 1));
  if (!first || !last || *last < *first) return std::nullopt;
  // Example: "3-5" gives {2, 4}, three pages; the order check above keeps count() from wrapping.
  return PageSpan{*first - 1, *last - 1};
}

}  // namespace tavik
