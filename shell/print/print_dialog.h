// Print (Ctrl+P): Qt's print dialog for the open file (all pages, the current
// page or a range, copies, and a "fit to page" choice of ours), then the job,
// with a progress dialog and Cancel once it takes more than a second. What
// went wrong is told in a message box.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/image/image.h"

namespace tavik {

struct PrintSource {
  std::string path;                                // the open file
  std::uint32_t pageCount = 0;                     // its pages
  std::uint32_t currentPage = 0;                   // zero-based, the page shown
  std::function<int(std::uint32_t page)> turnsOf;  // the user's quarter turns
  CodecOpener opener;                              // reads the file
};

void PrintWithDialog(QWidget* parent, const PrintSource& source);

}  // namespace tavik
