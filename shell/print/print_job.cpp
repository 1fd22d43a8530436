#include "shell/print/print_job.h"

#include <QPdfWriter>
#include <algorithm>

#include "platform/image/frame_info.h"
#include "shell/print/page_painter.h"

namespace tavik {
namespace {

// Every problem the image has not told yet.
void TakeProblems(Image& image, std::vector<std::string>* into) {
  while (auto problem = image.TakeProblem()) into->push_back(std::move(problem->message));
}

// Prints page `page` where the job's scaling puts it; a page whose facts cannot
// be read leaves its sheet blank. False when `keepGoing` stopped it.
bool PrintPage(QPainter& painter, Image& image, const FrameDimensionId& pages, std::uint32_t page,
               const PrintJob& job, const PaperArea& paper, int dpi,
               const std::function<bool(double)>& keepGoing) {
  FrameInfo info;
  if (image.SelectActiveFrame(pages, page) != Status::Ok || image.GetFrameInfo(&info) != Status::Ok)
    return true;
  const PrintedPage printed{info.width, info.height, info.xDpi, info.yDpi,
                            job.turnsOf ? job.turnsOf(page) : 0};
  return PaintPage(painter, image, PlacePage(printed, paper, job.scaling), dpi, keepGoing);
}

}  // namespace

PaperArea PaperAreaOf(const PaperSetup& setup) {
  // In millimetres, which Qt keeps exact for the ISO and US sizes alike (its
  // points and inches are rounded: A4 would come out narrower than an A4 scan).
  constexpr double kMmPerInch = 25.4;
  const QRectF full = setup.layout.fullRect(QPageLayout::Millimeter);
  const QRectF paint = setup.layout.paintRect(QPageLayout::Millimeter);
  return {full.width() / kMmPerInch, full.height() / kMmPerInch, paint.left() / kMmPerInch,
          paint.top() / kMmPerInch,  paint.width() / kMmPerInch, paint.height() / kMmPerInch};
}

PrintOutcome WritePrintFile(const PrintJob& job, const PaperSetup& setup, const QString& pdfPath,
                            const QString& title, const PrintProgress& progress) {
  PrintOutcome outcome;
  const auto image = Image::Create(job.opener);
  if (!image) {
    outcome.message = job.path + ": not enough memory to open it";
    return outcome;
  }
  if (image->Open(job.path) != Status::Ok) {
    const auto problem = image->TakeProblem();
    outcome.message = problem ? problem->message : job.path + ": cannot be read";
    return outcome;
  }
  FrameDimensionId pages{};
  std::uint32_t count = 0;
  if (image->GetFrameDimensionsList(&pages, 1) != Status::Ok ||
      image->GetFrameCount(pages, &count) != Status::Ok || count == 0) {
    outcome.message = job.path + ": has no page to print";
    return outcome;
  }
  // The spans inside the file, and the pages they hold.
  std::vector<PrintJob::Span> spans;
  for (const PrintJob::Span& span :
       job.pages.empty() ? std::vector{PrintJob::Span{0, count - 1}} : job.pages) {
    if (span.first <= span.last && span.first < count)
      spans.push_back({span.first, std::min(span.last, count - 1)});
  }
  std::uint32_t total = 0;
  for (const PrintJob::Span& span : spans) total += span.last - span.first + 1;
  if (total == 0) {
    outcome.message = job.path + ": has no page to print";
    return outcome;
  }

  QPdfWriter writer(pdfPath);
  writer.setTitle(title);
  writer.setCreator(QStringLiteral("TavikView"));
  writer.setResolution(setup.dpi);
  // The painter covers the whole sheet; the placement keeps to the printable area.
  writer.setPageLayout(QPageLayout(setup.layout.pageSize(), setup.layout.orientation(), {}));
  QPainter painter;
  if (!painter.begin(&writer)) {
    outcome.message = "cannot write the print file " + pdfPath.toStdString();
    return outcome;
  }
  // The bands go into the PDF as they are: never through a lossy encoder.
  painter.setRenderHint(QPainter::LosslessImageRendering);
  const PaperArea paper = PaperAreaOf(setup);
  outcome.end = PrintOutcome::End::Written;
  for (const PrintJob::Span& span : spans) {
    for (std::uint32_t page = span.first; page <= span.last; ++page) {
      const std::uint32_t done = outcome.pages;
      if (done > 0) writer.newPage();
      if (!PrintPage(painter, *image, pages, page, job, paper, setup.dpi,
                     [&](double part) { return !progress || progress(done + part, total); })) {
        outcome.end = PrintOutcome::End::Cancelled;
        break;
      }
      TakeProblems(*image, &outcome.problems);
      ++outcome.pages;
      if (progress && !progress(outcome.pages, total) && outcome.pages < total) {
        outcome.end = PrintOutcome::End::Cancelled;
        break;
      }
    }
    if (outcome.end == PrintOutcome::End::Cancelled) break;
  }
  TakeProblems(*image, &outcome.problems);
  painter.end();
  return outcome;
}

}  // namespace tavik
