// Printing from the command line (/p FILE, /pt FILE PRINTER): every page of
// the file to a printer, at true size and shrunk only where the printable area
// needs it, with no dialog and no window.
#pragma once

#include <string>

#include "platform/image/image.h"
#include "shell/print/print_module.h"

namespace tavik {

// Prints the file at `path`, read through `opener`, on the printer named
// `printer`, or on the default printer when `printer` is empty.
DirectPrintOutcome PrintFileDirect(const std::string& path, const std::string& printer,
                                   CodecOpener opener);

}  // namespace tavik
