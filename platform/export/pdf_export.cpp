/*
 * ExportPdf plans each page of the span, adds every page that plans to one PdfDocument, and then
 * writes that document to the output's descriptor. A page that cannot be planned is skipped, so
 * the export fails only when no page plans, when writing fails, or when something throws, which
 * becomes the failure text.
 */
#include "platform/export/pdf_export.h"

#include <exception>
#include <list>

#include "platform/export/pdf_document.h"
#include "platform/export/pdf_plan.h"
#include "platform/image/file_access.h"

namespace tavik {

bool ExportPdf(TiffSource* source, CodecPages& pages, PageSpan span,
               const std::function<int(std::uint32_t)>& turns, const OutputFile& output,
               ExportProblems& problems, std::string* failure) {
  try {
    // The plans outlive the document: its streams' data functions are theirs.
    std::list<PdfPagePlan> plans;
    // Declared after `plans`, so it is destroyed before them.
    PdfDocument pdf;
    for (std::uint32_t page = span.first; page <= span.last; ++page) {
      auto plan = PlanPdfPage(source, pages, page, problems);
      if (!plan) continue;
      plans.push_back(std::move(*plan));
      // An empty `turns` function leaves every page unturned.
      pdf.AddPage(plans.back(), turns ? turns(page) : 0);
    }
    if (plans.empty()) {
      *failure = DisplayPath(output.path()) + ": no page could be read";
      return false;
    }
    std::string why;
    if (!pdf.Write(output.fd(), &why)) {
      *failure = DisplayPath(output.path()) + ": cannot write PDF: " + why;
      return false;
    }
    return true;
  } catch (const std::exception& error) {
    *failure = DisplayPath(output.path()) + ": cannot write PDF: " + error.what();
    return false;
  }
}

}  // namespace tavik
