// A print job from file to queue: written to a temporary PDF, then handed to
// CUPS, the temporary file removed whatever happens. Shared by the print
// dialog and the printing command line.
#pragma once

#include <QPrinter>
#include <string>
#include <vector>

#include "shell/print/cups_queue.h"
#include "shell/print/print_job.h"

namespace tavik {

struct SpoolOutcome {
  PrintOutcome written;  // what writing the pages gave
  int cupsJob = 0;       // the job's id when CUPS took it
  std::string error;     // why the job was not written or not taken: one line
};

// Writes `job` for `printer` (as the dialog, or the command line, set it up)
// and sends it to the printer's queue; a printer set to write a PDF file gets
// the file written there instead. Nothing is sent when the job was cancelled
// or failed. `options`: for CUPS, empty for the queue's own defaults.
SpoolOutcome SpoolJob(const PrintJob& job, QPrinter& printer,
                      const std::vector<CupsOption>& options, const PrintProgress& progress);

}  // namespace tavik
