// What a print job takes from Qt's printer object: the sheet, its printable
// area and the resolution to draw at, and the options CUPS is to be given for
// what the print dialog chose.
#pragma once

#include <QPrinter>
#include <vector>

#include "shell/print/cups_queue.h"
#include "shell/print/print_job.h"

namespace tavik {

// Sets `printer`'s margins to the least its device allows: the printable area
// is then the device's, until the user changes the margins in the dialog.
void UsePrintableArea(QPrinter& printer);

// The sheet as `printer` lays it out, and the resolution to draw at: the
// queue's own, or 300 dpi where it has none (a PDF file); at most kMaxPrintDpi.
PaperSetup PaperSetupOf(const QPrinter& printer);

// The CUPS options for what `printer` was set to: paper, copies and their
// collation, sides, colour, and the options of the dialog's CUPS pages (pages
// per sheet, page set, banners, ...).
std::vector<CupsOption> JobOptionsOf(QPrinter& printer);

}  // namespace tavik
