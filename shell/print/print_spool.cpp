/*
 * Writes a job's pages to a PDF and, unless the printer is set to write a PDF file, hands that PDF
 * to the printer's CUPS queue. A PDF-file printer gets the pages at its own output name. Any other
 * printer gets them in a temporary file that lives only for this call, so the queue is given its
 * name before it goes.
 */
#include "shell/print/print_spool.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include "shell/print/printer_setup.h"

namespace tavik {

SpoolOutcome SpoolJob(const PrintJob& job, QPrinter& printer,
                      const std::vector<CupsOption>& options, const PrintProgress& progress) {
  SpoolOutcome outcome;
  const QString title = QFileInfo(QString::fromStdString(job.path)).fileName();
  const PaperSetup setup = PaperSetupOf(printer);
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    outcome.written = WritePrintFile(job, setup, printer.outputFileName(), title, progress);
    if (outcome.written.end != PrintOutcome::End::Written) {
      // The writer leaves a cancelled or failed job's partial PDF behind, so it is removed here,
      // at the user's own path.
      QFile::remove(printer.outputFileName());
      outcome.error = outcome.written.message;
    }
    return outcome;
  }
  QTemporaryFile spool(QDir::tempPath() + QStringLiteral("/tavikview-print-XXXXXX.pdf"));
  if (!spool.open()) {
    outcome.error = "cannot make a print file in " + QDir::tempPath().toStdString();
    return outcome;
  }
  spool.close();  // kept on disk until `spool` goes
  outcome.written = WritePrintFile(job, setup, spool.fileName(), title, progress);
  if (outcome.written.end != PrintOutcome::End::Written) {
    outcome.error = outcome.written.message;
    return outcome;
  }
  outcome.cupsJob =
      SubmitToQueue(printer.printerName().toStdString(), spool.fileName().toStdString(),
                    title.toStdString(), options, &outcome.error);
  return outcome;
}

}  // namespace tavik
