// Printing as a module (kPrintModuleName) the viewer loads only when printing
// is asked for: Qt Print Support and CUPS, with the libraries under them, would
// otherwise be loaded at every start. What crosses between the viewer and the
// module: the two kinds of print and what they need and give back.
//
// The module carries its own copies of our static libraries, so it is handed
// everything that lives once for the process: the file is read through the
// viewer's codecs (the opener), and what the user is to be told comes back to
// the viewer, which shows it in its own message box.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/image/image.h"

class QWidget;

namespace tavik {

// The open file, for the print dialog.
struct PrintSource {
  std::string path;                                // the open file
  std::uint32_t pageCount = 0;                     // its pages
  std::uint32_t currentPage = 0;                   // zero-based, the page shown
  std::function<int(std::uint32_t page)> turnsOf;  // the user's quarter turns
  CodecOpener opener;                              // reads the file
};

// What a print from the command line came to.
struct DirectPrintOutcome {
  bool accepted = false;              // CUPS took the job
  std::string error;                  // why not: one line
  std::vector<std::string> problems;  // pages printed only as far as they could be read
};

// The module's file name; it sits next to the viewer in the build tree and in
// the installed module folder.
inline constexpr const char* kPrintModuleName = "tavik-print.so";
// Its one entry point, a PrintEntry.
inline constexpr const char* kPrintModuleEntry = "TavikPrintEntry";

struct PrintFunctions {
  // The print dialog for `source` over `parent`, then the job; returns what
  // the user is to be told (empty when nothing: printed, or cancelled).
  std::string (*withDialog)(QWidget* parent, const PrintSource& source);
  // Every page of the file at `path`, read through `opener`, to the printer
  // named `printer` (the default printer when empty), with no dialog.
  DirectPrintOutcome (*fileDirect)(const std::string& path, const std::string& printer,
                                   CodecOpener opener);
};
using PrintEntry = const PrintFunctions* (*)();

}  // namespace tavik
