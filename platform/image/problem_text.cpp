/*
 * Builds the one-line messages shown to the user, each starting with the path through DisplayPath,
 * so a newline or invalid UTF-8 in a file name appears as \xNN. Pages are counted from 0 by
 * callers and shown from 1.
 */
#include "platform/image/problem_text.h"

#include "platform/image/file_access.h"

namespace tavik {
namespace {

std::string InBrackets(const std::string& detail) {
  // An empty detail adds nothing; "strips" becomes " (strips)".
  return detail.empty() ? std::string() : " (" + detail + ")";
}

}  // namespace

std::string FileProblemText(const std::string& path, Status status) {
  return DisplayPath(path) + ": " + StatusText(status);
}

std::string PageProblemText(const std::string& path, std::uint32_t page, Status status,
                            bool partShown, const std::string& detail) {
  // Widened before adding 1, so page 4294967295 shows as 4294967296 instead of wrapping to 0.
  std::string text = DisplayPath(path) + ": page " + std::to_string(std::uint64_t{page} + 1);
  switch (status) {
    case Status::Damaged:
      // Damaged ignores detail; only partShown changes the words.
      return text + (partShown ? " is damaged; only part of it could be shown"
                               : " is damaged and cannot be shown");
    case Status::TooLarge:
      return text + " is too large to show" + InBrackets(detail);
    case Status::UnknownFormat:
      // The detail follows a colon here: "page 3 is stored in a way TavikView cannot show: 16-bit
      // CMYK".
      return text + " is stored in a way TavikView cannot show" +
             (detail.empty() ? std::string() : ": " + detail);
    default:
      return text + " cannot be shown: " + StatusText(status) + InBrackets(detail);
  }
}

std::string PageProfileText(const std::string& path, std::uint32_t page) {
  return DisplayPath(path) + ": page " + std::to_string(std::uint64_t{page} + 1) +
         " has a colour profile that cannot be used; its colours are shown as stored";
}

}  // namespace tavik
