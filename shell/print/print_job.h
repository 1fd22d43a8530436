// A print job written out as the PDF a print queue takes: the chosen pages of
// one file, each on its own sheet where page_placement.h puts it, painted
// band by band (page_painter.h) into a PDF written as it goes. Memory stays
// that of one band and the codec's pages at hand, whatever the page count.
#pragma once

#include <QPageLayout>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "shell/print/page_placement.h"

namespace tavik {

// Rendering resolutions above this add nothing a page of a scan or a photo
// can show, only spool bytes and time: a printer offering more gets this.
inline constexpr int kMaxPrintDpi = 600;

// The sheet each page is printed on.
struct PaperSetup {
  // The paper as it lies (size and orientation); its margins bound the printable area.
  QPageLayout layout;
  int dpi = 300;  // device pixels per inch the pages are drawn at
};

// The paper and printable area of `setup` in inches.
PaperArea PaperAreaOf(const PaperSetup& setup);

struct PrintJob {
  std::string path;    // the file
  CodecOpener opener;  // reads it
  // Zero-based pages, span after span; none means every page. Pages past the
  // file's end are left out.
  struct Span {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
  };
  std::vector<Span> pages;
  std::function<int(std::uint32_t page)> turnsOf;  // the user's turns; empty for none
  PrintScaling scaling = PrintScaling::ShrinkToFit;
};

// Told the progress: pages done (the one under way counted in part) of `total`.
// False cancels the job.
using PrintProgress = std::function<bool(double pagesDone, std::uint32_t total)>;

struct PrintOutcome {
  enum class End { Written, Cancelled, Failed } end = End::Failed;
  std::uint32_t pages = 0;            // pages written
  std::string message;                // why it failed: one line naming the file
  std::vector<std::string> problems;  // pages printed as far as they could be read
};

// Writes the job's pages to a PDF at `pdfPath`, titled `title`. A cancelled or
// failed job leaves what it wrote for the caller to remove.
PrintOutcome WritePrintFile(const PrintJob& job, const PaperSetup& setup, const QString& pdfPath,
                            const QString& title, const PrintProgress& progress);

}  // namespace tavik
