/*
 * Reads a job's setup from Qt's printer object. UsePrintableArea widens the sheet to the device's
 * least margins, PaperSetupOf picks the drawing resolution, and JobOptionsOf turns the printer's
 * settings into CUPS name-value options.
 */
#include "shell/print/printer_setup.h"

#include <QPrintEngine>
#include <algorithm>

namespace tavik {
namespace {

// Where Qt's print dialog keeps the CUPS options it set (name, value, name,
// value, ...): its CUPS printer engine's property of this number.
const auto kDialogCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// What a print file is drawn at when no queue tells.
constexpr int kDefaultPrintDpi = 300;

}  // namespace

void UsePrintableArea(QPrinter& printer) {
  const QPageLayout layout = printer.pageLayout();
  printer.setPageMargins(layout.minimumMargins(), layout.units());
}

PaperSetup PaperSetupOf(const QPrinter& printer) {
  int dpi = 0;
  if (printer.outputFormat() == QPrinter::NativeFormat)
    dpi = QueueResolution(printer.printerName().toStdString());
  // A PDF-file printer has no queue to ask, so dpi stays 0 and falls to 300. A queue answering
  // 1200 is drawn at 600, kMaxPrintDpi, and one answering 0 or less is drawn at 300.
  if (dpi <= 0) dpi = kDefaultPrintDpi;
  return {printer.pageLayout(), std::min(dpi, kMaxPrintDpi)};
}

std::vector<CupsOption> JobOptionsOf(QPrinter& printer) {
  std::vector<CupsOption> options;
  options.push_back({"media", printer.pageLayout().pageSize().key().toStdString()});
  // With one copy, no copies or collation option is sent, and the queue keeps its own.
  if (printer.copyCount() > 1) {
    options.push_back({"copies", std::to_string(printer.copyCount())});
    options.push_back({"multiple-document-handling", printer.collateCopies()
                                                         ? "separate-documents-collated-copies"
                                                         : "separate-documents-uncollated-copies"});
  }
  const bool portrait = printer.pageLayout().orientation() == QPageLayout::Portrait;
  switch (printer.duplex()) {
    case QPrinter::DuplexNone:
      options.push_back({"sides", "one-sided"});
      break;
    case QPrinter::DuplexAuto:
      // Auto duplex picks the edge from the orientation: portrait sheets turn on the long edge,
      // landscape ones on the short.
      options.push_back({"sides", portrait ? "two-sided-long-edge" : "two-sided-short-edge"});
      break;
    case QPrinter::DuplexLongSide:
      options.push_back({"sides", "two-sided-long-edge"});
      break;
    case QPrinter::DuplexShortSide:
      options.push_back({"sides", "two-sided-short-edge"});
      break;
  }
  if (printer.colorMode() == QPrinter::GrayScale)
    options.push_back({"print-color-mode", "monochrome"});
  if (QPrintEngine* engine = printer.printEngine()) {
    const QStringList pairs = engine->property(kDialogCupsOptions).toStringList();
    // Read two entries at a time; a trailing name with no value is dropped, so five entries give
    // two options. These come after those set above and may repeat a name.
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
      options.push_back({pairs[i].toStdString(), pairs[i + 1].toStdString()});
  }
  return options;
}

}  // namespace tavik
