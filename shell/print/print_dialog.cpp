/*
 * Sets up a high-resolution QPrinter and shows Qt's print dialog with page range, current page,
 * collated copies, print to file and page size, plus a Scaling tab holding a fit-to-page check
 * box. Once the dialog is accepted, its choices become a PrintJob, which is spooled with the
 * printer's job options. The spool's callback drives a window-modal progress dialog. A cancel
 * returns an empty string; otherwise the error and each problem are joined into the returned text,
 * one per line.
 */
#include "shell/print/print_dialog.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QVBoxLayout>
#include <cmath>

#include "shell/print/print_spool.h"
#include "shell/print/printer_setup.h"

namespace tavik {
namespace {

// Steps of the progress dialog's bar, from no page printed to all.
constexpr int kSteps = 1000;

// The pages the dialog chose, zero-based.
std::vector<PrintJob::Span> ChosenPages(const QPrinter& printer, const PrintSource& source) {
  // An empty list stands for every page: the print job then takes the whole file.
  std::vector<PrintJob::Span> spans;
  switch (printer.printRange()) {
    case QPrinter::CurrentPage:
      spans.push_back({source.currentPage, source.currentPage});
      break;
    case QPrinter::PageRange:
      for (const QPageRanges::Range& range : printer.pageRanges().toRangeList()) {
        // The dialog's ranges are one-based, so 3-5 becomes {2, 4}; a range that starts below 1 or
        // runs backwards is dropped.
        if (range.from >= 1 && range.to >= range.from)
          spans.push_back({static_cast<std::uint32_t>(range.from - 1),
                           static_cast<std::uint32_t>(range.to - 1)});
      }
      break;
    default:
      break;  // every page
  }
  return spans;
}

}  // namespace

std::string PrintWithDialog(QWidget* parent, const PrintSource& source) {
  // With no pages there is no dialog and nothing to tell.
  if (source.pageCount == 0) return {};
  QPrinter printer(QPrinter::HighResolution);
  UsePrintableArea(printer);
  // The job's name, and the name the dialog offers for a PDF file.
  printer.setDocName(QFileInfo(QString::fromStdString(source.path)).fileName());
  QPrintDialog dialog(&printer, parent);
  dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage |
                    QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintToFile |
                    QAbstractPrintDialog::PrintShowPageSize);
  // The bounds are one-based page numbers, matching what ChosenPages subtracts.
  dialog.setMinMax(1, static_cast<int>(source.pageCount));
  // Our own choice, on a tab of its own: small pages enlarged to the paper too.
  auto* scaling = new QWidget;
  scaling->setWindowTitle(QStringLiteral("Scaling"));
  auto* fit = new QCheckBox(QStringLiteral("&Fit to page (enlarge small pages too)"), scaling);
  auto* layout = new QVBoxLayout(scaling);
  layout->addWidget(fit);
  layout->addStretch();
  dialog.setOptionTabs({scaling});
  if (dialog.exec() != QDialog::Accepted) return {};

  PrintJob job;
  job.path = source.path;
  job.opener = source.opener;
  job.turnsOf = source.turnsOf;
  job.scaling = fit->isChecked() ? PrintScaling::FitToPage : PrintScaling::ShrinkToFit;
  job.pages = ChosenPages(printer, source);

  QProgressDialog progress(QStringLiteral("Printing..."), QStringLiteral("Cancel"), 0, kSteps,
                           parent);
  progress.setWindowModality(Qt::WindowModal);
  // The progress dialog shows only once the job has taken a second.
  progress.setMinimumDuration(1000);
  progress.setValue(0);
  const SpoolOutcome outcome =
      SpoolJob(job, printer, JobOptionsOf(printer), [&](double done, std::uint32_t pages) {
        // done counts finished pages plus the part of the page under way: 2.4 of 5 reads as page
        // 3, and the min keeps done = 5 at page 5.
        const auto page = std::min(static_cast<std::uint32_t>(done) + 1, pages);
        progress.setLabelText(QStringLiteral("Printing page %1 of %2...").arg(page).arg(pages));
        // 2.4 of 5 sets the bar to 480 of 1000.
        progress.setValue(static_cast<int>(std::lround(done / pages * kSteps)));
        // Returning false asks the spool to stop.
        return !progress.wasCanceled();
      });
  // The progress dialog is taken down before the caller shows any message.
  progress.reset();
  // A cancelled job has nothing to tell.
  if (outcome.written.end == PrintOutcome::End::Cancelled) return {};
  std::string text;
  if (!outcome.error.empty()) text = "Nothing was printed: " + outcome.error;
  for (const std::string& problem : outcome.written.problems)
    text += (text.empty() ? "" : "\n") + problem;
  return text;
}

}  // namespace tavik
