// What an export writes, told by the name it is written to, and which pages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavik {

enum class ExportFormat {
  Tiff,  // the chosen pages copied as they are stored
  Pdf,   // one PDF page per page, at its physical size
  Png,   // one page, turned, at full resolution
};

// The format named by the suffix of `path` (.tif, .tiff, .pdf, .png, in any
// case); nullopt for any other name.
std::optional<ExportFormat> ExportFormatOf(const std::string& path);

// Pages `first` to `last`, counted from 0, both included.
struct PageSpan {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  std::uint32_t count() const { return last - first + 1; }
};

// "A-B" or "A", pages counted from 1 as the user counts them, A at most B;
// nullopt for anything else.
std::optional<PageSpan> ParsePageSpan(const std::string& text);

}  // namespace tavik
