/*
 * Finds the printer by its name, or the default printer when no name is given, then gives it high
 * resolution and its printable area. It spools every page of the file as one job with no progress
 * callback. The outcome counts as accepted only when CUPS returned a job id.
 */
#include "shell/print/direct_print.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "shell/print/print_spool.h"
#include "shell/print/printer_setup.h"

namespace tavik {

DirectPrintOutcome PrintFileDirect(const std::string& path, const std::string& printer,
                                   CodecOpener opener) {
  DirectPrintOutcome outcome;
  const QPrinterInfo info = printer.empty()
                                ? QPrinterInfo::defaultPrinter()
                                : QPrinterInfo::printerInfo(QString::fromStdString(printer));
  // A null QPrinterInfo means an unknown name or no default printer; the error is worded for
  // whichever applies, and nothing is spooled.
  if (info.isNull()) {
    outcome.error = printer.empty() ? "no default printer is set"
                                    : "no printer named '" + printer + "' is known";
    return outcome;
  }
  QPrinter target(info, QPrinter::HighResolution);
  UsePrintableArea(target);
  PrintJob job;
  job.path = path;
  job.opener = std::move(opener);
  // The queue's own defaults (copies, sides, ...): no options of ours.
  SpoolOutcome spooled = SpoolJob(job, target, {}, {});
  outcome.accepted = spooled.cupsJob != 0;
  outcome.error = std::move(spooled.error);
  outcome.problems = std::move(spooled.written.problems);
  return outcome;
}

}  // namespace tavik
